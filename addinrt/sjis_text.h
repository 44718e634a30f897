#ifndef ADDINRT_SJIS_TEXT_H_
#define ADDINRT_SJIS_TEXT_H_

#include <cstdint>
#include <string_view>

namespace addinrt {

// The line editor's and the frame titles' Shift-JIS tests, on util's
// rules with the runtime's lead bytes (util::LeadBytes::kLineEditor), at
// positions from 1 as in a length-prefixed string.
bool IsLeadByte(uint8_t c);
bool IsTrailByte(std::string_view s, int pos);

}  // namespace addinrt

#endif  // ADDINRT_SJIS_TEXT_H_
