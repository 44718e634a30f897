#ifndef PC98_SJIS_H_
#define PC98_SJIS_H_

#include <string>
#include <string_view>

namespace pc98 {

// The machine's text is CP932 Shift-JIS: UTF-8 goes in through the one
// converter (util::Utf8ToCp932). The other way, CP932 bytes to UTF-8:
// control bytes are kept; bytes or pairs that CP932 does not define go
// through the PC-98 table of the screen dump (CellGlyph), so nothing is
// lost silently.
std::string SjisToUtf8(std::string_view sjis);

}  // namespace pc98

#endif  // PC98_SJIS_H_
