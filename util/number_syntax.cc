#include "util/number_syntax.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace util {
namespace {

struct Rules {
  bool leadingSpaces = false;
  bool sign = true;
  bool barePoint = true;      // ".5" and "7." as well as "0.5" and "7.0"
  int64_t maxExponent = -1;   // |exponent| limit, -1 for none
  bool keepTooSmall = true;   // a real too small for a double is 0
  bool keepTooLarge = false;  // a real too large for a double is +-infinity
};

Rules RulesOf(NumberDialect dialect) {
  Rules r;
  switch (dialect) {
    case NumberDialect::kTextFile:
      break;
    case NumberDialect::kNumberField:
    case NumberDialect::kCommandLine:
      r.leadingSpaces = true;
      r.keepTooSmall = false;
      break;
    case NumberDialect::kDataField:
      r.barePoint = false;
      r.maxExponent = 4999;
      r.keepTooLarge = true;
      break;
    case NumberDialect::kExpression:
      r.sign = false;
      break;
  }
  return r;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t Digits(std::string_view t, size_t i) {
  while (i < t.size() && IsDigit(t[i])) ++i;
  return i;
}

// The longest real at the start of t: where its mantissa starts (after a
// sign) and where it ends, and the decimal magnitude that tells a value
// too large for a double from one too small.
struct RealScan {
  size_t mantissa = 0, end = 0;  // end 0: no real
  bool negative = false;
  int64_t magnitude = 0;
};

RealScan ScanReal(std::string_view t, const Rules& rules) {
  RealScan s;
  size_t i = 0;
  if (rules.sign && i < t.size() && (t[i] == '+' || t[i] == '-')) s.negative = t[i++] == '-';
  s.mantissa = i;
  const size_t intEnd = Digits(t, i);
  const bool intDigits = intEnd > i;
  if (!intDigits && !rules.barePoint) return {};
  i = intEnd;
  size_t fracStart = i, fracEnd = i;
  if (i < t.size() && t[i] == '.') {
    fracStart = i + 1;
    fracEnd = Digits(t, fracStart);
    const bool fracDigits = fracEnd > fracStart;
    if (fracDigits || rules.barePoint) i = fracEnd;
    if (!fracDigits) fracEnd = fracStart;
  }
  if (!intDigits && fracEnd == fracStart) return {};
  int64_t exponent = 0;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    size_t j = i + 1;
    bool expNegative = false;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) expNegative = t[j++] == '-';
    const size_t expEnd = Digits(t, j);
    for (size_t k = j; k < expEnd; ++k) exponent = std::min<int64_t>(exponent * 10 + (t[k] - '0'), 1000000);
    if (expEnd > j && (rules.maxExponent < 0 || exponent <= rules.maxExponent)) {
      i = expEnd;
      if (expNegative) exponent = -exponent;
    } else {
      exponent = 0;
    }
  }
  s.end = i;
  // Magnitude: digits before the point that follow its first non-zero
  // one, or minus the zeros after the point before the first non-zero.
  size_t first = s.mantissa;
  while (first < intEnd && t[first] == '0') ++first;
  if (first < intEnd) {
    s.magnitude = static_cast<int64_t>(intEnd - first) + exponent;
  } else {
    size_t z = fracStart;
    while (z < fracEnd && t[z] == '0') ++z;
    s.magnitude = exponent - static_cast<int64_t>(z - fracStart);
  }
  return s;
}

// The common case without the general scan: digits, a point with digits
// after it, an exponent, at most 19 digits in all, whose value is an
// integer below 2^53 times a power of ten up to 10^22. Both are exact
// doubles, so one multiplication or division rounds correctly, as the
// general reader does. Anything else (and every refusal) is left to it.
std::optional<double> FastReal(std::string_view t, const Rules& rules) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  size_t i = 0;
  const size_t n = t.size();
  bool negative = false;
  if (rules.sign && i < n && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  uint64_t m = 0;
  int digits = 0, point = 0;
  const size_t intStart = i;
  for (; i < n && IsDigit(t[i]); ++i, ++digits) m = m * 10 + static_cast<uint64_t>(t[i] - '0');
  if (i == intStart) return std::nullopt;
  if (i < n && t[i] == '.') {
    const size_t fracStart = ++i;
    for (; i < n && IsDigit(t[i]); ++i, ++digits) m = m * 10 + static_cast<uint64_t>(t[i] - '0');
    point = static_cast<int>(i - fracStart);
    if (point == 0) return std::nullopt;
  }
  if (digits > 19) return std::nullopt;
  int exponent = 0;
  if (i < n && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    bool expNegative = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) expNegative = t[i++] == '-';
    const size_t expStart = i;
    for (; i < n && IsDigit(t[i]) && i - expStart < 4; ++i) exponent = exponent * 10 + (t[i] - '0');
    if (i == expStart) return std::nullopt;
    if (expNegative) exponent = -exponent;
  }
  if (i != n || m > (uint64_t{1} << 53)) return std::nullopt;
  const int e = exponent - point;
  if (e < -22 || e > 22) return std::nullopt;
  double v = static_cast<double>(m);
  v = e >= 0 ? v * kPowers[e] : v / kPowers[-e];
  return negative ? -v : v;
}

size_t SkipSpaces(std::string_view t, const Rules& rules) {
  size_t i = 0;
  if (rules.leadingSpaces) {
    while (i < t.size() && t[i] == ' ') ++i;
  }
  return i;
}

}  // namespace

std::optional<int32_t> ReadInteger(std::string_view text, NumberDialect dialect) {
  const Rules rules = RulesOf(dialect);
  size_t i = SkipSpaces(text, rules);
  size_t from = i;  // from_chars takes "-" but not "+"
  if (rules.sign && i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '+') from = i + 1;
    ++i;
  }
  if (i == text.size() || !IsDigit(text[i])) return std::nullopt;
  int32_t v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data() + from, end, v);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return v;
}

std::optional<double> ReadReal(std::string_view text, NumberDialect dialect) {
  const Rules rules = RulesOf(dialect);
  text.remove_prefix(SkipSpaces(text, rules));
  if (const std::optional<double> fast = FastReal(text, rules)) return fast;
  const RealScan s = ScanReal(text, rules);
  if (s.end == 0 || s.end != text.size()) return std::nullopt;
  double v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data() + s.mantissa, end, v, std::chars_format::general);
  if (ptr != end) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    const bool tooLarge = s.magnitude > 0;
    if (tooLarge ? !rules.keepTooLarge : !rules.keepTooSmall) return std::nullopt;
    v = tooLarge ? HUGE_VAL : 0.0;
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  return s.negative ? -v : v;
}

size_t RealLength(std::string_view text, NumberDialect dialect) {
  const Rules rules = RulesOf(dialect);
  const size_t spaces = SkipSpaces(text, rules);
  const RealScan s = ScanReal(text.substr(spaces), rules);
  return s.end == 0 ? 0 : spaces + s.end;
}

}  // namespace util
