#include "graph/fit_curve.h"

#include <cmath>
#include <memory>
#include <vector>

#include "addinrt/fit_equation.h"
#include "graph/exact_polynomial.h"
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
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case addinrt::fit_kind::kLastPolynomial: {
      const int n = std::clamp<int>(values.coefficientCount, 0, addinrt::FitResultView::kMaxCoefficients);
      std::vector<double> p(values.coefficients.begin(), values.coefficients.begin() + n);
      // Exactly: far from 0 (time stamps) the terms are huge and cancel.
      f.at = [p](double x) { return Defined(ExactPolynomial(p, x)); };
      break;
    }
    // The exponent and the logarithm's multiple in extended precision, the
    // line inside an exponent exactly, so that large p1 X and p0 cancel
    // without loss.
    case addinrt::fit_kind::kPower:
      f.at = [p0 = c(0), p1 = c(1)](double x) -> std::optional<double> {
        if (!(x > 0)) return std::nullopt;
        return Defined(
            static_cast<double>(std::exp(p0 + static_cast<long double>(p1) * std::log(static_cast<long double>(x)))));
      };
      break;
    case addinrt::fit_kind::kExponential:
      f.at = [p0 = c(0), p1 = c(1)](double x) {
        const double line[] = {p0, p1};
        return Defined(static_cast<double>(std::exp(static_cast<long double>(ExactPolynomial(line, x)))));
      };
      break;
    case addinrt::fit_kind::kLogarithmic:
      f.at = [p0 = c(0), p1 = c(1)](double x) -> std::optional<double> {
        if (!(x > 0)) return std::nullopt;
        return Defined(static_cast<double>(p0 + static_cast<long double>(p1) * std::log(static_cast<long double>(x))));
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
      f.at = [e, p0 = c(0), parameters](double x) { return e->Evaluate(ExpressionInputs{p0, parameters, x}); };
      break;
    }
    default: return std::nullopt;
  }
  f.label = pc98::SjisToUtf8(addinrt::BuildEquation(values));
  return f;
}

FittedEntry FittedEntry::Of(int entry, const addinrt::FitResultView& result) {
  FittedEntry f;
  f.entry = entry;
  f.fitKind = result.fitKind();
  f.coefficientCount = result.coefficientCount();
  for (int k = 0; k < addinrt::FitResultView::kMaxCoefficients; ++k) f.coefficients[k] = result.coefficient(k);
  return f;
}

bool FittedEntry::Describes(const addinrt::FitResultView& result) const {
  return entry != 0 && *this == Of(entry, result);
}

}  // namespace graph
