#ifndef CALC_FIT_EXPRESSION_H_
#define CALC_FIT_EXPRESSION_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addinrt/fit_result.h"

namespace calc {

// What the expression is built from: the host's last fit as plain values.
struct FitInput {
  int16_t fitKind = addinrt::fit_kind::kNone;
  int16_t coefficientCount = 0;
  std::vector<double> coefficients;
  std::string userFunction;  // %00 .. %06 stand for the parameters
};

FitInput ReadFitInput(const addinrt::FitResultView& fit);

// The expression of the fitted function, cut at 255 bytes. Nothing for
// "no fit"; a kind that builds nothing answers `kept`, the text built last
// in this run.
std::optional<std::string> BuildFitText(const FitInput& fit, std::string_view kept);

}  // namespace calc

#endif  // CALC_FIT_EXPRESSION_H_
