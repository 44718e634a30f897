#include "util/shift_jis.h"

#include <errno.h>
#include <iconv.h>

#include "util/utf8.h"

namespace util {
namespace {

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
      const size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      const int error = errno;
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

std::optional<std::string> Exact(Converter& converter, std::string_view in) {
  std::string out;
  if (!converter.ok() || !converter.Run(&in, &out)) return std::nullopt;
  return out;
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8) {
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
    utf8.remove_prefix(ScanUtf8(utf8).length);
  }
  return out;
}

std::optional<std::string> Utf8ToCp932Exact(std::string_view utf8) { return Exact(ToCp932(), utf8); }

std::optional<std::string> Cp932ToUtf8Exact(std::string_view cp932) {
  return Exact(FromCp932(), cp932);
}

}  // namespace util
