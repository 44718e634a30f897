#include "util/number_syntax.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace util {
namespace {

// Sixteen bytes, passed by value in two registers: the readers keep no
// object in memory for it.
struct Rules {
  int64_t maxExponent = -1;  // |exponent| limit, -1 for none
  bool leadingSpaces = false;
  bool sign = true;
  bool barePoint = true;      // ".5" and "7." as well as "0.5" and "7.0"
  bool keepTooSmall = true;   // a real too small for a double is 0
  bool keepTooLarge = false;  // a real too large for a double is +-infinity
  bool namedReals = false;    // "NaN", "Infinity", "inf" (any case)
  bool hexIntegers = false;   // "0x1F" as well as "31"
};
static_assert(sizeof(Rules) <= 16);

Rules RulesOf(NumberDialect dialect) {
  Rules r;
  switch (dialect) {
    case NumberDialect::kTextFile: break;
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
    case NumberDialect::kExpression: r.sign = false; break;
    case NumberDialect::kStateValue:
      r.keepTooSmall = false;
      r.namedReals = true;
      r.hexIntegers = true;
      break;
  }
  return r;
}

// One comparison, not two: the readers test every digit.
bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

bool IsHexDigit(char c) { return IsDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

// The whole of t (at least one digit) as an unsigned number in `base`.
std::optional<uint64_t> WholeUnsigned(std::string_view t, int base) {
  const auto digit = base == 16 ? IsHexDigit : IsDigit;
  if (t.empty() || !std::all_of(t.begin(), t.end(), digit)) return std::nullopt;
  uint64_t v = 0;
  const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v, base);
  if (ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

// A real by its name, as from_chars takes it after the sign: "inf",
// "infinity", "nan" and "nan(...)" in any case.
std::optional<double> NamedReal(std::string_view t) {
  std::string_view name = t;
  if (!name.empty() && (name[0] == '+' || name[0] == '-')) name.remove_prefix(1);
  if (name.empty() || ((name[0] | 0x20) != 'i' && (name[0] | 0x20) != 'n')) return std::nullopt;
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);  // from_chars takes "-" but not "+"
  double v = 0;
  const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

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

RealScan ScanReal(std::string_view t, Rules rules) {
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

// The common case without the general scan (and without a sign where the
// dialect takes none); anything else, and every refusal, is the general
// reader's.
std::optional<double> FastReal(std::string_view t, Rules rules) {
  if (!rules.sign && !t.empty() && (t[0] == '+' || t[0] == '-')) return std::nullopt;
  const SimpleReal r = ReadSimpleReal(t.data(), t.data() + t.size());
  if (r.length == 0 || r.length != t.size()) return std::nullopt;
  return r.value;
}

size_t SkipSpaces(std::string_view t, Rules rules) {
  size_t i = 0;
  if (rules.leadingSpaces) {
    while (i < t.size() && t[i] == ' ') ++i;
  }
  return i;
}

}  // namespace

namespace {

// The general way, for ten digits or more: kept out of line, so the common
// way has no object in memory to set up.
[[gnu::noinline]] std::optional<int32_t> FromChars(std::string_view text, size_t from) {
  int32_t v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data() + from, end, v);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return v;
}

}  // namespace

std::optional<int32_t> ReadInteger(std::string_view text, NumberDialect dialect) {
  const Rules rules = RulesOf(dialect);
  size_t i = SkipSpaces(text, rules);
  if (rules.hexIntegers) {
    std::string_view t = text.substr(i);
    const bool negative = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.remove_prefix(1);
    if (t.size() > 2 && t[0] == '0' && (t[1] | 0x20) == 'x') {
      const std::optional<uint64_t> v = WholeUnsigned(t.substr(2), 16);
      const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
      if (!v || *v > limit) return std::nullopt;
      return static_cast<int32_t>(negative ? -static_cast<int64_t>(*v) : static_cast<int64_t>(*v));
    }
  }
  size_t from = i;  // from_chars takes "-" but not "+"
  if (rules.sign && i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '+') from = i + 1;
    ++i;
  }
  if (i == text.size() || !IsDigit(text[i])) return std::nullopt;
  // Nine digits or fewer stay inside 32 bits: summed as they come.
  if (text.size() - i <= 9) {
    int32_t v = 0;
    for (size_t k = i; k < text.size(); ++k) {
      if (!IsDigit(text[k])) return std::nullopt;
      v = v * 10 + (text[k] - '0');
    }
    return from < i ? -v : v;
  }
  return FromChars(text, from);
}

namespace {

// The general way: kept out of line, so the common way has no object in
// memory to set up.
[[gnu::noinline]] std::optional<double> GeneralReal(std::string_view text, Rules rules) {
  if (rules.namedReals) {
    if (const std::optional<double> named = NamedReal(text)) return named;
  }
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

}  // namespace

std::optional<double> ReadReal(std::string_view text, NumberDialect dialect) {
  const Rules rules = RulesOf(dialect);
  text.remove_prefix(SkipSpaces(text, rules));
  if (const std::optional<double> fast = FastReal(text, rules)) return fast;
  return GeneralReal(text, rules);
}

std::optional<uint64_t> ReadCount(std::string_view text) { return WholeUnsigned(text, 10); }

std::optional<uint32_t> ReadHex(std::string_view text, size_t maxDigits) {
  if (text.size() > maxDigits || maxDigits > 8) return std::nullopt;
  const std::optional<uint64_t> v = WholeUnsigned(text, 16);
  if (!v) return std::nullopt;
  return static_cast<uint32_t>(*v);
}

size_t RealLength(std::string_view text, NumberDialect dialect) {
  const Rules rules = RulesOf(dialect);
  const size_t spaces = SkipSpaces(text, rules);
  const RealScan s = ScanReal(text.substr(spaces), rules);
  return s.end == 0 ? 0 : spaces + s.end;
}

}  // namespace util
