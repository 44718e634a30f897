#include "graph/fit_curve.h"

#include <cmath>
#include <memory>
#include <vector>

#include "addinrt/fit_equation.h"
#include "graph/expression.h"
#include "pc98/sjis.h"

namespace graph {
namespace {

std::optional<double> Defined(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

std::optional<FitFunction> FitFunctionOf(const addinrt::FitResultView& result, std::string* why) {
  const addinrt::FitValues values = addinrt::ReadFitValues(result);
  auto c = [&values](int k) { return values.coefficients[static_cast<size_t>(k)]; };
  FitFunction f;
  switch (values.fitKind) {
    case 0: case 1: case 2: case 3: case 4: case addinrt::fit_kind::kLastPolynomial: {
      const int n = std::clamp<int>(values.coefficientCount, 0, addinrt::FitResultView::kMaxCoefficients);
      std::vector<double> p(values.coefficients.begin(), values.coefficients.begin() + n);
      f.at = [p](double x) {
        double v = 0;
        for (size_t k = p.size(); k-- > 0;) v = v * x + p[k];
        return Defined(v);
      };
      break;
    }
    case addinrt::fit_kind::kPower:
      f.at = [p0 = c(0), p1 = c(1)](double x) {
        return x > 0 ? Defined(std::exp(p0 + p1 * std::log(x))) : std::nullopt;
      };
      break;
    case addinrt::fit_kind::kExponential:
      f.at = [p0 = c(0), p1 = c(1)](double x) { return Defined(std::exp(p0 + p1 * x)); };
      break;
    case addinrt::fit_kind::kLogarithmic:
      f.at = [p0 = c(0), p1 = c(1)](double x) {
        return x > 0 ? Defined(p0 + p1 * std::log(x)) : std::nullopt;
      };
      break;
    case addinrt::fit_kind::kUserFunction: {
      // %00 .. %06 are the parameters: the expression's line number and
      // its first six columns.
      util::Result<Expression> parsed = Expression::Parse(values.userFunction);
      if (!parsed) {
        if (why) *why = "the fit's user function: " + pc98::SjisToUtf8(parsed.error());
        return std::nullopt;
      }
      auto e = std::make_shared<const Expression>(std::move(parsed).value());
      std::vector<double> parameters(values.coefficients.begin() + 1, values.coefficients.begin() + 7);
      f.at = [e, p0 = c(0), parameters](double x) {
        return e->Evaluate(ExpressionInputs{p0, parameters, x});
      };
      break;
    }
    default:
      return std::nullopt;
  }
  f.label = pc98::SjisToUtf8(addinrt::BuildEquation(values));
  return f;
}

}  // namespace graph
