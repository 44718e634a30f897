#include "fuzz/text_checks.h"

#include "util/utf8.h"

namespace fuzz {

std::string CheckTerminalText(std::string_view text, bool newlines) {
  for (size_t i = 0; i < text.size();) {
    const std::string at = " at byte " + std::to_string(i);
    const util::Utf8Scan scan = util::ScanUtf8(text.substr(i));
    if (!scan.complete) return "not UTF-8" + at;
    if (scan.code == '\n' && newlines) {
      ++i;
      continue;
    }
    // C1 controls (U+0080..U+009F) reach a terminal as controls too.
    if (util::IsControlCharacter(scan.code)) {
      return (scan.code < 0x80 ? "control byte " + std::to_string(scan.code) : std::string("C1 control")) + at;
    }
    i += scan.length;
  }
  return "";
}

}  // namespace fuzz
