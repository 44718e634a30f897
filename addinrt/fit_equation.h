#ifndef ADDINRT_FIT_EQUATION_H_
#define ADDINRT_FIT_EQUATION_H_

#include <cstdint>
#include <string>
#include <vector>

#include "addinrt/fit_result.h"

namespace addinrt {

// The host's last fit as the equation needs it.
struct FitValues {
  int16_t fitKind = fit_kind::kNone;
  int16_t coefficientCount = 0;
  std::vector<double> coefficients;  // missing ones read as 0
  double correlation = 0;
  std::string userFunction;  // "%0d" stands for coefficient d (0..6)
};

// What the host's FitResult holds, as the equation reads it.
FitValues ReadFitValues(const FitResultView& fit);

constexpr size_t kMaxText = 255;

// The short scientific text: SciText(x, 15) without the exponent's leading
// zeros, and without an exponent of zero at all (" 1.234500E+3", "-3.500000").
std::string CompactNumber(double x);
// CompactNumber without its leading blank (a minus stays).
std::string FirstTerm(double x);
// CompactNumber with a plus in place of the leading blank.
std::string NextTerm(double x);

// "Y=" and the fitted function; " r=" and the correlation except for a user
// function. Cut at 255 bytes.
std::string BuildEquation(const FitValues& fit);

}  // namespace addinrt

#endif  // ADDINRT_FIT_EQUATION_H_
