#include "util/shift_jis.h"

#include <errno.h>
#include <iconv.h>

#include <array>
#include <cstdint>
#include <map>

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

// CP932 holds 373 characters twice: as an IBM extension code (FAxx-FCxx),
// which is what iconv writes, and as a NEC-selected IBM extension (EDxx,
// EExx) or NEC row 13 (87xx) code. A PC-98 has only the NEC codes, so each
// IBM code with a NEC twin is written as that twin. The table comes from
// the converter itself.
class NecTwins {
 public:
  NecTwins() {
    std::map<std::string, uint16_t> nec;  // UTF-8 -> NEC code
    for (unsigned lead : {0x87u, 0xEDu, 0xEEu}) {
      ForEachPair(lead, [&](uint16_t code, const std::string& utf8) { nec.emplace(utf8, code); });
    }
    for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
      ForEachPair(lead, [&](uint16_t code, const std::string& utf8) {
        const auto it = nec.find(utf8);
        if (it != nec.end()) twin_[code - (kFirstLead << 8)] = it->second;
      });
    }
  }

  // Rewrites the IBM codes of CP932 text that have a NEC twin.
  void Apply(std::string& cp932) const {
    for (size_t i = 0; i < cp932.size(); i += Cp932CharLength(cp932, i)) {
      const auto lead = static_cast<unsigned char>(cp932[i]);
      if (lead < kFirstLead || lead > kLastLead || i + 1 == cp932.size()) continue;
      const auto trail = static_cast<unsigned char>(cp932[i + 1]);
      if (const uint16_t twin = twin_[((lead - kFirstLead) << 8) | trail]) {
        cp932[i] = static_cast<char>(twin >> 8);
        cp932[i + 1] = static_cast<char>(twin & 0xFF);
      }
    }
  }

 private:
  static constexpr unsigned kFirstLead = 0xFA, kLastLead = 0xFC;

  template <typename F>
  static void ForEachPair(unsigned lead, F f) {
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (!IsCp932TrailByte(static_cast<unsigned char>(trail))) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const std::optional<std::string> utf8 = Cp932ToUtf8Exact(std::string_view(pair, 2));
      if (utf8) f(static_cast<uint16_t>((lead << 8) | trail), *utf8);
    }
  }

  std::array<uint16_t, (kLastLead - kFirstLead + 1) << 8> twin_{};
};

const NecTwins& Twins() {
  static const NecTwins twins;
  return twins;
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
  Twins().Apply(out);
  return out;
}

std::optional<std::string> Utf8ToCp932Exact(std::string_view utf8) {
  std::optional<std::string> out = Exact(ToCp932(), utf8);
  if (out) Twins().Apply(*out);
  return out;
}

std::optional<std::string> Cp932ToUtf8Exact(std::string_view cp932) { return Exact(FromCp932(), cp932); }

}  // namespace util
