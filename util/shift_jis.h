#ifndef UTIL_SHIFT_JIS_H_
#define UTIL_SHIFT_JIS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace util {

// Shift-JIS as code page 932 has it.

// The code page's lead bytes, 81h-9Fh and E0h-FCh: the bytes the console's
// kanji switch pairs.
constexpr bool IsCp932LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
// Second bytes of a pair: 40h-7Eh and 80h-FCh.
constexpr bool IsCp932TrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// Bytes of the character at s[i]: 2 at a lead byte that has a byte after
// it, else 1. Walking a text by it never takes a trail byte ("\", ".", a
// letter) for a character of its own.
constexpr size_t Cp932CharLength(std::string_view s, size_t i) {
  return IsCp932LeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// Two sets of lead bytes, because two parts of the machine really differ
// and both are kept: the console pairs the code page's (kConsole), while
// the add-in runtime's own test, which its line editor, its frame titles
// and every cut of its texts follow, takes every byte from E0h up
// (kLineEditor: 81h-9Fh and E0h-FFh). They part only at FDh-FFh.
enum class LeadBytes { kConsole, kLineEditor };

constexpr bool IsLeadByte(unsigned char c, LeadBytes set) {
  return set == LeadBytes::kConsole ? IsCp932LeadByte(c) : (c >= 0x81 && c <= 0x9F) || c >= 0xE0;
}

// Whether s[i] (i < s.size()) is the second byte of a pair: the lead
// bytes straight before it are odd in number. A second byte in the lead
// range is counted too; the parity still comes out right.
constexpr bool IsSecondByte(std::string_view s, size_t i, LeadBytes set) {
  size_t run = 0;
  while (run < i && IsLeadByte(static_cast<unsigned char>(s[i - run - 1]), set)) ++run;
  return run % 2 == 1;
}

// The first `maxBytes` bytes of s, one fewer where the last of them would
// open a pair; all of s when it fits (a lone lead byte at its end too).
// The one cut of a Shift-JIS text to a field, a box or a DOS name.
constexpr std::string_view CutWhole(std::string_view s, size_t maxBytes, LeadBytes set) {
  if (s.size() <= maxBytes) return s;
  return s.substr(0, IsSecondByte(s, maxBytes, set) ? maxBytes - 1 : maxBytes);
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
