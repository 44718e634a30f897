# cpack -G DEB: the Debian package of what `cmake --install` puts in place.
# Its library dependencies are read off the binaries by dpkg-shlibdeps, so
# a library that kxhost links later is picked up without a change here.
set(CPACK_PACKAGE_NAME kurvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kurvex developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "add-in programs of the Kurvex plotting host, run by the kxhost stand-in")
set(CPACK_PACKAGE_DESCRIPTION
    "kxhost runs the seven Kurvex add-ins (FFT, CALC, PRMCONV, FITLEGEND, COLOR,
KEY, MOUSE) on a small PC-98/MS-DOS machine of its own, interactively in a
terminal or scripted, with the host's state kept in a file. kxhost demo opens
it on a copy of the bundled samples.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# librsvg and cairo are opened only when a PNG is drawn, so dpkg-shlibdeps
# cannot see them: named here with the versions it gave while kxhost
# linked them (rsvg_handle_get_intrinsic_size_in_pixels is 2.52's; glib
# for g_object_unref and g_error_free).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcairo2 (>= 1.2.4), libglib2.0-0 (>= 2.12.0), librsvg2-2 (>= 2.52.5)")
# A font with Japanese, so the PNG graph draws its legends and the screen
# pictures their text: IPAGothic, the font they name first and the one ./kx
# installs (the SVGs name fonts and leave the choice to the viewer).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bash-completion, man-db, fonts-ipafont-gothic | fonts-noto-cjk")
include(CPack)
