#ifndef UTIL_NO_COVERAGE_H_
#define UTIL_NO_COVERAGE_H_

// On a function that only checks what other code did (a comparison that
// tests and fuzz targets make): a fuzzing build gives it no coverage, so
// the fuzzer neither pays for its compares nor steers by them.
#if defined(__clang__)
#define KX_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define KX_NO_COVERAGE
#endif

#endif  // UTIL_NO_COVERAGE_H_
