#ifndef GRAPH_FIT_CURVE_H_
#define GRAPH_FIT_CURVE_H_

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "addinrt/fit_result.h"

namespace graph {

// The curve the host's FitResult describes, and its equation as FITLEGEND
// writes it (UTF-8, with its markup).
struct FitFunction {
  std::function<std::optional<double>(double x)> at;  // nullopt where undefined
  std::string label;
};

// None without a fit, for a kind the host does not define, or for a user
// function the expression reader cannot take (`why` then says so). A
// polynomial is evaluated exactly, the other forms in extended precision:
// the curve drawn is the one the stored doubles describe, at any X.
std::optional<FitFunction> FitFunctionOf(const addinrt::FitResultView& result, std::string* why = nullptr);

// The fit the host made last in its life: the entry it fitted and what it
// stored, so that the graph draws the curve over that entry's X range for
// as long as FitResult still holds that fit (an add-in or a `set` may
// have put another there).
struct FittedEntry {
  int entry = 0;  // 0: none
  int16_t fitKind = -1;
  int16_t coefficientCount = 0;
  std::array<double, addinrt::FitResultView::kMaxCoefficients> coefficients{};

  static FittedEntry Of(int entry, const addinrt::FitResultView& result);
  bool Describes(const addinrt::FitResultView& result) const;
  bool operator==(const FittedEntry&) const = default;
};

}  // namespace graph

#endif  // GRAPH_FIT_CURVE_H_
