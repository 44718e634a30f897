#ifndef GRAPH_FIT_CURVE_H_
#define GRAPH_FIT_CURVE_H_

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
// function the expression reader cannot take (`why` then says so).
std::optional<FitFunction> FitFunctionOf(const addinrt::FitResultView& result, std::string* why = nullptr);

}  // namespace graph

#endif  // GRAPH_FIT_CURVE_H_
