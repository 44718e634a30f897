#include "util/escape_text.h"

#include "util/shift_jis.h"
#include "util/utf8.h"

namespace util {
namespace {

void AppendByte(unsigned char b, std::string& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "<$";
  out += kHex[b >> 4];
  out += kHex[b & 15];
  out += '>';
}

}  // namespace

std::string SpelledForTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const Utf8Scan scan = ScanUtf8(text.substr(i));
    if (!scan.complete || IsControlCharacter(scan.code)) {
      AppendByte(static_cast<unsigned char>(text[i]), out);
      ++i;
    } else {
      out.append(text.substr(i, scan.length));
      i += scan.length;
    }
  }
  return out;
}

std::string QuotedForTerminal(std::string_view text) { return "\"" + SpelledForTerminal(text) + "\""; }

std::string SpelledDosText(std::string_view cp932) {
  if (std::optional<std::string> utf8 = Cp932ToUtf8Exact(cp932)) return SpelledForTerminal(*utf8);
  // Character by character, so one odd byte leaves the rest readable.
  std::string out;
  for (size_t i = 0; i < cp932.size();) {
    const size_t n = Cp932CharLength(cp932, i);
    const std::string_view ch = cp932.substr(i, n);
    if (std::optional<std::string> utf8 = Cp932ToUtf8Exact(ch)) {
      out += SpelledForTerminal(*utf8);
    } else {
      for (char b : ch) AppendByte(static_cast<unsigned char>(b), out);
    }
    i += n;
  }
  return out;
}

std::string QuotedDosText(std::string_view cp932) { return "\"" + SpelledDosText(cp932) + "\""; }

SpelledLinesBuffer::int_type SpelledLinesBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  line_ += traits_type::to_char_type(c);
  if (line_.back() == '\n') PassOn();
  return c;
}

std::streamsize SpelledLinesBuffer::xsputn(const char* s, std::streamsize n) {
  for (std::streamsize i = 0; i < n; ++i) {
    line_ += s[i];
    if (s[i] == '\n') PassOn();
  }
  return n;
}

int SpelledLinesBuffer::sync() {
  PassOn();
  to_.flush();
  return to_ ? 0 : -1;
}

void SpelledLinesBuffer::PassOn() {
  if (line_.empty()) return;
  const bool ends = line_.back() == '\n';
  if (ends) line_.pop_back();
  to_ << SpelledForTerminal(line_);
  if (ends) to_ << '\n';
  line_.clear();
}

}  // namespace util
