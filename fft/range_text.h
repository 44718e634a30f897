#ifndef FFT_RANGE_TEXT_H_
#define FFT_RANGE_TEXT_H_

#include <string_view>

namespace fft {

// The range field's text as a real: leading blanks, an optional sign,
// digits with an optional point, an optional exponent, nothing after.
bool ParseRangeText(std::string_view text, double& value);

}  // namespace fft

#endif  // FFT_RANGE_TEXT_H_
