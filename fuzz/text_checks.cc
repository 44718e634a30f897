#include "fuzz/text_checks.h"

#include <string>

#include "util/utf8.h"

namespace fuzz {

util::Status CheckTerminalText(std::string_view text, bool newlines) {
  for (size_t i = 0; i < text.size();) {
    // Printable ASCII, most of any text, passes a byte at a time.
    const auto plain = [&](unsigned char c) { return (c >= 0x20 && c < 0x7F) || (c == '\n' && newlines); };
    if (plain(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    const util::Utf8Scan scan = util::ScanUtf8(text.substr(i));
    if (!scan.complete) return util::Status::Error("not UTF-8 at byte " + std::to_string(i));
    if (scan.code == '\n' && newlines) {
      ++i;
      continue;
    }
    // C1 controls (U+0080..U+009F) reach a terminal as controls too.
    if (util::IsControlCharacter(scan.code)) {
      return util::Status::Error(
          (scan.code < 0x80 ? "control byte " + std::to_string(scan.code) : std::string("C1 control")) + " at byte " +
          std::to_string(i));
    }
    i += scan.length;
  }
  return {};
}

}  // namespace fuzz
