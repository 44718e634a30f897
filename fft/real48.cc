#include "fft/real48.h"

#include <locale.h>

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "util/number_syntax.h"

namespace fft {

namespace {

constexpr int kMantissaBits = 40;
const long double kSmallest = std::ldexp(1.0L, -128);
const long double kTooLarge = std::ldexp(1.0L, 127);

// strtold in the C locale (the program may run under another one) and in
// the given rounding mode.
long double ParseMagnitude(const std::string& digits, int roundingMode) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  const int saved = std::fegetround();
  std::fesetround(roundingMode);
  long double v = strtold_l(digits.c_str(), nullptr, cLocale);
  std::fesetround(saved);
  return v;
}

// True when the double x lies half way between two 6-byte reals: only
// then can the rounding of the decimal to x have decided the 6-byte one.
bool IsHalfWay(double x) {
  int e = 0;
  const double scaled = std::ldexp(std::frexp(std::fabs(x), &e), kMantissaBits);
  return scaled - std::floor(scaled) == 0.5;
}

}  // namespace

Real48Value ToReal48(long double x, int trueSide) {
  const bool negative = std::signbit(x);
  const long double a = std::fabs(x);
  if (std::isnan(a)) return {Real48Status::kNotANumber, 0.0};
  if (std::isinf(a)) return {Real48Status::kTooLarge, 0.0};
  if (a == 0) return {Real48Status::kOk, 0.0};
  int e = 0;
  const long double scaled = std::ldexp(std::frexp(a, &e), kMantissaBits);  // [2^39, 2^40)
  long double whole = std::floor(scaled);
  const long double fraction = scaled - whole;
  if (fraction > 0.5L || (fraction == 0.5L && trueSide >= 0)) whole += 1;
  const long double r = std::ldexp(whole, e - kMantissaBits);
  if (r < kSmallest) return {Real48Status::kOk, 0.0};
  if (r >= kTooLarge) return {Real48Status::kTooLarge, 0.0};
  const double d = static_cast<double>(r);  // exact: 40 bits
  return {Real48Status::kOk, negative ? -d : d};
}

Real48Value ParseReal48(std::string_view text) {
  const std::optional<double> value = util::ReadReal(text, util::NumberDialect::kDataField);
  if (!value) return {Real48Status::kNotANumber, 0.0};
  // The nearest double, rounded once more, is the 6-byte real of the
  // decimal itself unless it is a half (or beyond a double's range).
  if (!std::isfinite(*value)) return {Real48Status::kTooLarge, 0.0};
  if (!IsHalfWay(*value)) return ToReal48(*value);
  const bool negative = text[0] == '-';
  if (text[0] == '+' || text[0] == '-') text.remove_prefix(1);
  const std::string magnitude(text);
  const long double nearest = ParseMagnitude(magnitude, FE_TONEAREST);
  // Where the decimal value lies against its nearest long double: it
  // matters only when that one is exactly half way between two 6-byte
  // reals.
  const long double down = ParseMagnitude(magnitude, FE_DOWNWARD);
  const long double up = ParseMagnitude(magnitude, FE_UPWARD);
  const int side = down == up ? 0 : (nearest == down ? 1 : -1);
  return ToReal48(negative ? -nearest : nearest, side);
}

}  // namespace fft
