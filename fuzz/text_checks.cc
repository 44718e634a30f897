#include "fuzz/text_checks.h"

namespace fuzz {

std::string CheckTerminalText(std::string_view text, bool newlines) {
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::string at = " at byte " + std::to_string(i);
    if (b < 0x20 || b == 0x7F) {
      if (b == '\n' && newlines) {
        ++i;
        continue;
      }
      return "control byte " + std::to_string(b) + at;
    }
    const size_t n = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3
                   : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return "not UTF-8" + at;
    for (size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return "not UTF-8" + at;
    }
    // C1 controls (U+0080..U+009F) reach a terminal as controls too.
    if (b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return "C1 control" + at;
    i += n;
  }
  return "";
}

}  // namespace fuzz
