#include "addinrt/fit_equation.h"

#include <string>

#include "addinrt/sci_text.h"
#include "addinrt/sjis_text.h"

namespace addinrt {

namespace {

// Enough coefficients for any polynomial that fits into 255 bytes.
constexpr int kCoefficientsRead = 32;

void Append(std::string& text, std::string_view piece) {
  if (text.size() >= kMaxText) return;
  text.append(piece.substr(0, kMaxText - text.size()));
}

double Coefficient(const FitValues& fit, int k) {
  return k >= 0 && k < static_cast<int>(fit.coefficients.size()) ? fit.coefficients[k] : 0.0;
}

// A parameter inside a user function: negative values in parentheses.
std::string ParameterText(double x) {
  std::string t = FirstTerm(x);
  return !t.empty() && t[0] == '-' ? "(" + t + ")" : t;
}

void AppendUserFunction(std::string& equation, const FitValues& fit) {
  const std::string& f = fit.userFunction;
  size_t i = 0;
  while (i < f.size()) {
    if (f[i] == '%' && i + 2 < f.size() && f[i + 1] == '0' && f[i + 2] >= '0' && f[i + 2] <= '6') {
      Append(equation, ParameterText(Coefficient(fit, f[i + 2] - '0')));
      i += 3;
    } else if (f[i] == '^') {
      Append(equation, "\\^");
      ++i;
    } else if (IsLeadByte(static_cast<uint8_t>(f[i])) && i + 1 < f.size()) {
      // A double-width character whose second byte is "^" stays as it is.
      Append(equation, f.substr(i, 2));
      i += 2;
    } else {
      Append(equation, f.substr(i, 1));
      ++i;
    }
  }
}

}  // namespace

FitValues ReadFitValues(const FitResultView& fit) {
  FitValues v;
  v.fitKind = fit.fitKind();
  v.coefficientCount = fit.coefficientCount();
  for (int k = 0; k < kCoefficientsRead; ++k) v.coefficients.push_back(fit.coefficient(k));
  v.correlation = fit.correlation();
  v.userFunction = fit.userFunction();
  return v;
}

std::string CompactNumber(double x) {
  std::string t = SciText(x, 15);
  size_t p = t.find('E');
  if (p == std::string::npos) return t;
  std::string result = t.substr(0, p);
  if (t.compare(p, 6, "E+0000") == 0) return result;
  result += 'E';
  result += t[p + 1];
  size_t digits = p + 2;
  while (digits < t.size() && t[digits] == '0') ++digits;
  result += t.substr(digits);
  return result;
}

std::string FirstTerm(double x) {
  std::string t = CompactNumber(x);
  if (!t.empty() && t[0] == ' ') t.erase(0, 1);
  return t;
}

std::string NextTerm(double x) {
  std::string t = CompactNumber(x);
  if (!t.empty() && t[0] == ' ') t[0] = '+';
  return t;
}

std::string BuildEquation(const FitValues& fit) {
  std::string equation = "Y=";
  const double c0 = Coefficient(fit, 0), c1 = Coefficient(fit, 1);
  switch (fit.fitKind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case fit_kind::kLastPolynomial:
      Append(equation, FirstTerm(c0));
      for (int k = 1; k < fit.coefficientCount && equation.size() < kMaxText; ++k) {
        Append(equation, NextTerm(Coefficient(fit, k)));
        if (k == 1) {
          Append(equation, "X");
        } else {
          // All the digits from X^10 on, as CALC writes its powers.
          Append(equation, "X^" + std::to_string(k) + "@");
        }
      }
      break;
    case fit_kind::kPower: Append(equation, "EXP(" + FirstTerm(c0) + NextTerm(c1) + "Ln(X))"); break;
    case fit_kind::kExponential: Append(equation, "Exp(" + FirstTerm(c0) + NextTerm(c1) + "X)"); break;
    case fit_kind::kLogarithmic: Append(equation, FirstTerm(c0) + NextTerm(c1) + "Ln(X)"); break;
    case fit_kind::kUserFunction: AppendUserFunction(equation, fit); break;
    default: break;
  }
  if (fit.fitKind != fit_kind::kUserFunction) Append(equation, " r=" + FirstTerm(fit.correlation));
  return equation;
}

}  // namespace addinrt
