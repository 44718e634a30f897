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
//
// kTextFile is Read(f, x) on the run of bytes > 32 it takes; kDataField a
// data file's field once normalised (D exponents and bare points are the
// normaliser's, not the syntax's); kExpression a number inside the host's
// column expressions. Integers are decimal digits within 32 bits in every
// dialect. "Too small" and "too large" are reals beyond what a double holds.
enum class NumberDialect { kTextFile, kNumberField, kCommandLine, kDataField, kExpression };

// The whole text as an integer of the dialect; nullopt when it is not one.
std::optional<int32_t> ReadInteger(std::string_view text, NumberDialect dialect);

// The whole text as a real of the dialect, the nearest double to its
// decimal value; nullopt when it is not one or its size is refused.
std::optional<double> ReadReal(std::string_view text, NumberDialect dialect);

// Bytes at the start of `text` that make the longest real of the dialect
// (0: none), for a reader that finds numbers inside a longer text. An
// exponent without its digits is left out.
size_t RealLength(std::string_view text, NumberDialect dialect);

}  // namespace util

#endif  // UTIL_NUMBER_SYNTAX_H_
