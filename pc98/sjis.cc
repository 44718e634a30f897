#include "pc98/sjis.h"

#include "pc98/screen_dump.h"
#include "util/shift_jis.h"

namespace pc98 {

std::string SjisToUtf8(std::string_view sjis) {
  std::string out;
  for (size_t i = 0; i < sjis.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(sjis[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (util::IsCp932LeadByte(c) && i + 1 < sjis.size() &&
               util::IsCp932TrailByte(static_cast<unsigned char>(sjis[i + 1]))) {
      const unsigned char trail = static_cast<unsigned char>(sjis[++i]);
      out += WideGlyph(c, trail);
    } else {
      out += CellGlyph(c);
    }
  }
  return out;
}

}  // namespace pc98
