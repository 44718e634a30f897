#include "graph/text_width.h"

#include <cstring>

#include "util/utf8.h"

namespace graph {
namespace {

template <class F>
void EachCharacter(std::string_view utf8, F f) {
  while (!utf8.empty()) {
    const util::Utf8Scan scan = util::ScanUtf8(utf8);
    if (scan.complete && !util::IsControlCharacter(scan.code)) f(scan.code);
    utf8.remove_prefix(scan.length);
  }
}

}  // namespace

int CellWidth(char32_t c) {
  const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
                    (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                    (c >= 0xFFE0 && c <= 0xFFE6);
  return wide ? 2 : 1;
}

int CellWidth(std::string_view utf8) {
  int w = 0;
  EachCharacter(utf8, [&w](char32_t c) { w += CellWidth(c); });
  return w;
}

double EmWidth(char32_t c) {
  if (c >= 0x80) return CellWidth(c) == 2 ? 1.0 : 0.8;
  const char ch = static_cast<char>(c);
  if (ch >= '0' && ch <= '9') return 0.64;
  if (std::strchr(" .,:;'!|", ch)) return 0.34;
  if (std::strchr("ijlI", ch)) return 0.30;
  if (std::strchr("()[]{}-ftr", ch)) return 0.42;
  if (std::strchr("+=<>~#", ch)) return 0.84;
  if (std::strchr("mwMW@%", ch)) return 1.0;
  if (ch >= 'a' && ch <= 'z') return 0.62;
  if (ch >= 'A' && ch <= 'Z') return 0.74;
  return 0.7;
}

double SvgTextWidth(std::string_view utf8, double fontSize) {
  double em = 0;
  EachCharacter(utf8, [&em](char32_t c) { em += EmWidth(c); });
  return em * fontSize;
}

}  // namespace graph
