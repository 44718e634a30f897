#include "pc98/sjis.h"

#include <errno.h>
#include <iconv.h>

#include "pc98/screen_dump.h"

namespace pc98 {
namespace {

// One iconv descriptor per direction and thread, opened on first use and
// closed when the thread ends.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much of `in` as it can, appending to `out`. Answers false
  // at a character it cannot convert (or an incomplete one at the end);
  // `in` then starts at that character.
  bool Run(std::string_view* in, std::string* out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[256];
    while (!in->empty()) {
      char* src = const_cast<char*>(in->data());
      size_t srcLeft = in->size();
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      int error = errno;
      out->append(buffer, static_cast<size_t>(dst - buffer));
      in->remove_prefix(in->size() - srcLeft);
      if (r == static_cast<size_t>(-1) && error != E2BIG) return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& ToCp932() {
  thread_local Converter converter("CP932", "UTF-8");
  return converter;
}

Converter& FromCp932() {
  thread_local Converter converter("UTF-8", "CP932");
  return converter;
}

// Bytes of the UTF-8 character (or of the broken sequence) at the start.
size_t Utf8SequenceLength(std::string_view s) {
  const unsigned char c = static_cast<unsigned char>(s[0]);
  size_t n = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  size_t i = 1;
  while (i < n && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

bool IsSjisTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

}  // namespace

std::string Utf8ToSjis(std::string_view utf8) {
  std::string out;
  Converter& converter = ToCp932();
  while (!utf8.empty()) {
    if (converter.ok() && converter.Run(&utf8, &out)) break;
    if (!converter.ok() && static_cast<unsigned char>(utf8[0]) < 0x80) {
      out += utf8[0];
      utf8.remove_prefix(1);
      continue;
    }
    out += '?';
    utf8.remove_prefix(Utf8SequenceLength(utf8));
  }
  return out;
}

bool Cp932ToUtf8(std::string_view sjis, std::string* utf8) {
  utf8->clear();
  Converter& converter = FromCp932();
  if (converter.ok() && converter.Run(&sjis, utf8)) return true;
  utf8->clear();
  return false;
}

std::string SjisToUtf8(std::string_view sjis) {
  std::string out;
  for (size_t i = 0; i < sjis.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(sjis[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (IsSjisLead(c) && i + 1 < sjis.size() &&
               IsSjisTrail(static_cast<unsigned char>(sjis[i + 1]))) {
      const unsigned char trail = static_cast<unsigned char>(sjis[++i]);
      out += WideGlyph(c, trail);
    } else {
      out += CellGlyph(c);
    }
  }
  return out;
}

}  // namespace pc98
