#include "calc/fit_expression.h"

#include "addinrt/runtime.h"
#include "calc/calc_settings.h"
#include "util/shift_jis.h"

namespace calc {

namespace {

constexpr int kHighestParameter = 6;

// The coefficient as dialogs show it: a leading blank or "-".
std::string C(const FitInput& fit, size_t k) {
  double v = k < fit.coefficients.size() ? fit.coefficients[k] : 0.0;
  return addinrt::SciText(v, 15);
}

// The same with its sign always written, to follow another term.
std::string S(const FitInput& fit, size_t k) {
  std::string t = C(fit, k);
  if (!t.empty() && t[0] == ' ') t[0] = '+';
  return t;
}

std::string Polynomial(const FitInput& fit) {
  std::string t = C(fit, 0);
  const size_t n = fit.coefficientCount > 0 ? static_cast<size_t>(fit.coefficientCount) : 0;
  // Stop once the text is past its limit: the rest would be cut anyway.
  for (size_t k = 1; k < n && k < fit.coefficients.size() && t.size() <= kMaxText; ++k) {
    t += S(fit, k);
    t += "*X";
    // Powers of ten and more get all their digits, not a character past "9".
    if (k >= 2) {
      t += '^';
      t += std::to_string(k);
    }
  }
  return t;
}

std::string UserFunction(const FitInput& fit) {
  const std::string& u = fit.userFunction;
  std::string t;
  size_t i = 0;
  while (i < u.size() && t.size() <= kMaxText) {
    if (u[i] == '%' && i + 2 < u.size() && u[i + 1] == '0' && u[i + 2] >= '0' && u[i + 2] <= '0' + kHighestParameter) {
      std::string v = C(fit, static_cast<size_t>(u[i + 2] - '0'));
      t += v[0] == '-' ? "(" + v + ")" : v;
      i += 3;
    } else {
      t += u[i];
      ++i;
    }
  }
  return t;
}

}  // namespace

FitInput ReadFitInput(const addinrt::FitResultView& fit) {
  FitInput in;
  in.fitKind = fit.fitKind();
  in.coefficientCount = fit.coefficientCount();
  for (int k = 0; k < addinrt::FitResultView::kMaxCoefficients; ++k) {
    in.coefficients.push_back(fit.coefficient(k));
  }
  in.userFunction = fit.userFunction();
  return in;
}

std::optional<std::string> BuildFitText(const FitInput& fit, std::string_view kept) {
  std::string t;
  namespace kind = addinrt::fit_kind;
  if (fit.fitKind == kind::kNone) return std::nullopt;
  if (fit.fitKind >= 0 && fit.fitKind <= kind::kLastPolynomial) {
    t = Polynomial(fit);
  } else if (fit.fitKind == kind::kPower) {
    t = "EXP(" + C(fit, 0) + S(fit, 1) + "*LN(X))";
  } else if (fit.fitKind == kind::kExponential) {
    t = "EXP(" + C(fit, 0) + S(fit, 1) + "*X)";
  } else if (fit.fitKind == kind::kLogarithmic) {
    t = C(fit, 0) + S(fit, 1) + "*LN(X)";
  } else if (fit.fitKind == kind::kUserFunction) {
    t = UserFunction(fit);
  } else {
    return std::string(kept);
  }
  return std::string(util::CutWhole(t, kMaxText, util::LeadBytes::kLineEditor));
}

}  // namespace calc
