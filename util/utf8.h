#ifndef UTIL_UTF8_H_
#define UTIL_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace util {

// UTF-8 as RFC 3629 has it, the one rule every reader of UTF-8 here uses:
// lead bytes C2h-F4h, no overlong forms, no surrogates (U+D800-U+DFFF),
// nothing above U+10FFFF.

// What stands at the start of a text.
struct Utf8Scan {
  // Bytes of the character; for a broken sequence the bytes that start it
  // and still fit (at least 1), so one replacement stands for one break.
  size_t length = 0;
  bool complete = false;  // a well-formed character, `code`
  // The bytes so far begin a well-formed character that the text cuts
  // off: a reader that gets more input later waits rather than drops them.
  bool cut = false;
  char32_t code = 0;
};
Utf8Scan ScanUtf8(std::string_view s);

// Bytes of the well-formed character at the start of s (1 to 4), 0 when
// s does not start with one.
inline size_t Utf8Length(std::string_view s) {
  const Utf8Scan scan = ScanUtf8(s);
  return scan.complete ? scan.length : 0;
}

bool IsUtf8(std::string_view s);

// C0 and C1 control characters and DEL: what a terminal acts on.
constexpr bool IsControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Appends the UTF-8 form of a code point (below U+110000, no surrogate).
void AppendUtf8(char32_t code, std::string& out);

}  // namespace util

#endif  // UTIL_UTF8_H_
