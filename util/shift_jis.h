#ifndef UTIL_SHIFT_JIS_H_
#define UTIL_SHIFT_JIS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace util {

// Shift-JIS as code page 932 has it.

// The code page's lead bytes, 81h-9Fh and E0h-FCh: the bytes the console's
// kanji switch pairs. (The line editor keeps a wider set of its own.)
constexpr bool IsCp932LeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
// Second bytes of a pair: 40h-7Eh and 80h-FCh.
constexpr bool IsCp932TrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// Bytes of the character at s[i]: 2 at a lead byte that has a byte after
// it, else 1. Walking a text by it never takes a trail byte ("\", ".", a
// letter) for a character of its own.
constexpr size_t Cp932CharLength(std::string_view s, size_t i) {
  return IsCp932LeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// The one converter between UTF-8 and CP932 (iconv, one descriptor per
// direction and thread, opened on first use).

// UTF-8 to CP932. A character CP932 lacks, and a broken UTF-8 sequence,
// become one "?" each. A character CP932 holds twice comes out with the
// NEC code a PC-98 has (87xx, EDxx, EExx), never the IBM extension FAxx-FCxx;
// both codes read back as the character.
std::string Utf8ToCp932(std::string_view utf8);
// Exact conversions: nullopt unless every character converts.
std::optional<std::string> Utf8ToCp932Exact(std::string_view utf8);
std::optional<std::string> Cp932ToUtf8Exact(std::string_view cp932);

}  // namespace util

#endif  // UTIL_SHIFT_JIS_H_
