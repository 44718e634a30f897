# kx_library(NAME [DEPS lib...] [EXTRA_LIBS lib...])
# One static library from the *.cc files of the current folder, tests and
# fuzz targets left out. Headers are included as "folder/file.h" from the root.
function(kx_library name)
  cmake_parse_arguments(KX "" "" "DEPS;EXTRA_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  list(FILTER sources EXCLUDE REGEX "(_test|_fuzz|_main)\\.cc$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${KX_DEPS} ${KX_EXTRA_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${KX_DEPS} ${KX_EXTRA_LIBS})
  endif()
endfunction()

# What every test executable is built with: where the tree and the build
# are.
function(kx_test_options target)
  target_compile_definitions(${target} PRIVATE
    KX_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # GCC 12 warns about its own <regex> internals, which the tests that read
  # an SVG use (a known false positive).
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
endfunction()

# kx_tests(NAME [DEPS lib...])
# One test binary NAME_tests from the *_test.cc files of the current folder,
# with the tests' support library (testing/).
function(kx_tests name)
  cmake_parse_arguments(KX "" "" "DEPS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cc)
  if(NOT tests)
    return()
  endif()
  add_executable(${name}_tests ${tests})
  target_link_libraries(${name}_tests PRIVATE ${name} ${KX_DEPS} kx_testing GTest::gtest GTest::gtest_main)
  kx_test_options(${name}_tests)
  # Each parameterised suite names its cases; without NO_PRETTY_VALUES
  # CMake would tack the printed parameter (raw bytes for a struct) onto
  # every such name.
  # One variable a property: the discovered tests' properties are a flat
  # list, so a second variable in ENVIRONMENT would be read as a property
  # name and lost (the sanitizer build's leak suppressions with it).
  set(environment ENVIRONMENT "KX_BINARY_DIR=${CMAKE_BINARY_DIR}")
  if(KX_TEST_ENVIRONMENT)
    string(REGEX REPLACE "^([A-Z_]+)=" "\\1=set:" modification "${KX_TEST_ENVIRONMENT}")
    list(APPEND environment ENVIRONMENT_MODIFICATION "${modification}")
  endif()
  gtest_discover_tests(${name}_tests
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES ${environment})
endfunction()
