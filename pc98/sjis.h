#ifndef PC98_SJIS_H_
#define PC98_SJIS_H_

#include <string>
#include <string_view>

namespace pc98 {

// Shift-JIS (code page 932) lead bytes as the console sees them.
inline bool IsSjisLead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// UTF-8 to CP932 bytes. Characters CP932 lacks become "?".
std::string Utf8ToSjis(std::string_view utf8);
// CP932 bytes to UTF-8. Control bytes are kept; bytes or pairs that CP932
// does not define go through the PC-98 table of the screen dump
// (CellGlyph), so nothing is lost silently.
std::string SjisToUtf8(std::string_view sjis);
// CP932 bytes to UTF-8 through iconv alone: false, and utf8 left empty,
// when CP932 does not define every byte and pair.
bool Cp932ToUtf8(std::string_view sjis, std::string* utf8);

}  // namespace pc98

#endif  // PC98_SJIS_H_
