#ifndef ADDINRT_SJIS_TEXT_H_
#define ADDINRT_SJIS_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace addinrt {

// Shift-JIS rules of the line editor and the frame titles (positions from
// 1, as in a length-prefixed string).
bool IsLeadByte(uint8_t c);
bool IsTrailByte(std::string_view s, int pos);
// The first `n` bytes of a text, without a double-byte character cut in two.
std::string CutWhole(std::string_view s, size_t n);

}  // namespace addinrt

#endif  // ADDINRT_SJIS_TEXT_H_
