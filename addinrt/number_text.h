#ifndef ADDINRT_NUMBER_TEXT_H_
#define ADDINRT_NUMBER_TEXT_H_

#include <cstdint>
#include <string_view>

namespace addinrt {

// The number fields' readers (util::NumberDialect::kNumberField): the
// whole text must be the number; `value` changes only when it is one.

// A decimal integer with leading blanks and an optional sign, nothing
// after it, in the range of a 32-bit integer.
bool ParseLongInteger(std::string_view text, int32_t& value);
// A real with leading blanks, an optional sign, digits with an optional
// point, an optional exponent, nothing after it; finite and not too small
// for a double.
bool ParseReal(std::string_view text, double& value);

}  // namespace addinrt

#endif  // ADDINRT_NUMBER_TEXT_H_
