#ifndef UTIL_NUMBER_SYNTAX_H_
#define UTIL_NUMBER_SYNTAX_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace util {

// Where a number's text comes from. One reader serves them all; each
// place keeps its own syntax:
//
//   dialect       before it  sign  ".5" "7."  exponent          too small  too large
//   kTextFile     nothing    + -   yes        (E|e)[+-]digits   0          refused
//   kNumberField  spaces     + -   yes        as kTextFile      refused    refused
//   kCommandLine  spaces     + -   as kNumberField (integers)
//   kDataField    nothing    + -   no         as above, -4999..4999  0     +-infinity
//   kExpression   nothing    none  yes        as kTextFile      0          refused
//   kStateValue   nothing    + -   as kNumberField, and the named values below
//
// kTextFile is Read(f, x) on the run of bytes > 32 it takes; kDataField a
// data file's field once normalised (D exponents and bare points are the
// normaliser's, not the syntax's); kExpression a number inside the host's
// column expressions; kStateValue a number that `set` takes, a value or a
// field path's index, which may also be written as the dump writes it: a
// real by name ("NaN", "Infinity", "-Infinity"; any case, and "inf", as C
// spells them) and an integer in hex after "0x". Integers are decimal
// digits within 32 bits in every dialect. "Too small" and "too large" are
// reals beyond what a double holds.
enum class NumberDialect { kTextFile, kNumberField, kCommandLine, kDataField, kExpression, kStateValue };

// The whole text as an integer of the dialect; nullopt when it is not one.
std::optional<int32_t> ReadInteger(std::string_view text, NumberDialect dialect);

// The whole text as a real of the dialect, the nearest double to its
// decimal value; nullopt when it is not one or its size is refused.
std::optional<double> ReadReal(std::string_view text, NumberDialect dialect);

// A count that may pass 32 bits (a byte count, a process id, a key
// script's milliseconds): decimal digits and nothing else, in every
// place, within 64 bits; nullopt otherwise.
std::optional<uint64_t> ReadCount(std::string_view text);

// The whole text as 1 to `maxDigits` hex digits (either case) and nothing
// else, as a byte or a word of a dump is written; nullopt otherwise.
std::optional<uint32_t> ReadHex(std::string_view text, size_t maxDigits);

// Bytes at the start of `text` that make the longest real of the dialect
// (0: none), for a reader that finds numbers inside a longer text. An
// exponent without its digits is left out.
size_t RealLength(std::string_view text, NumberDialect dialect);

// The common real in one scan, for a reader that splits and converts as it
// goes: at `p` (before `end`) a sign, digits, a point with digits after it
// and an exponent of up to four digits, at most 19 digits before the
// exponent, making an integer up to 2^53 times a power of ten within
// 10^22 either way. Both are exact doubles, so one multiplication or
// division gives the nearest double, which every dialect's general reader
// gives too. `length` is 0 where the text is not of that form; the
// general reader then decides. Returned in registers, not through memory.
struct SimpleReal {
  double value = 0;
  uint32_t length = 0;
};

// kEndMarked: the byte at `end` may be read and is not a digit (a reader's
// buffer ends so), so a run of digits needs no test for the end.
template <bool kEndMarked = false>
[[gnu::always_inline]] inline SimpleReal ReadSimpleReal(const char* p, const char* end) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const auto digit = [](char c) { return static_cast<unsigned>(c - '0') < 10; };
  const auto inDigits = [&](const char* q) { return (kEndMarked || q < end) && digit(*q); };
  const char* q = p;
  const bool negative = q < end && *q == '-';
  if (q < end && (*q == '-' || *q == '+')) ++q;
  const char* const first = q;
  uint64_t m = 0;
  while (inDigits(q)) m = m * 10 + static_cast<uint64_t>(*q++ - '0');
  if (q == first) return {};
  int64_t digits = q - first, fraction = 0;
  if (q < end && *q == '.') {
    const char* const point = ++q;
    while (inDigits(q)) m = m * 10 + static_cast<uint64_t>(*q++ - '0');
    fraction = q - point;
    if (fraction == 0) return {};
    digits += fraction;
  }
  if (digits > 19) return {};
  int exponent = 0;
  if (q < end && (*q | 0x20) == 'e') {
    ++q;
    const bool minus = q < end && *q == '-';
    if (q < end && (*q == '-' || *q == '+')) ++q;
    const char* const from = q;
    while (q < end && digit(*q) && q - from < 4) exponent = exponent * 10 + (*q++ - '0');
    if (q == from) return {};
    if (minus) exponent = -exponent;
  }
  const int64_t e = exponent - fraction;
  if (m > (uint64_t{1} << 53) || e < -22 || e > 22) return {};
  double v = static_cast<double>(m);
  v = e >= 0 ? v * kPowers[e] : v / kPowers[-e];
  return {negative ? -v : v, static_cast<uint32_t>(q - p)};
}

}  // namespace util

#endif  // UTIL_NUMBER_SYNTAX_H_
