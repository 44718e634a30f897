#include "prmconv/rewrite_rules.h"

#include "util/shift_jis.h"

namespace prmconv {
namespace {

constexpr size_t kMaxText = 255;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Cut(std::string s) {
  if (s.size() > kMaxText) s.resize(kMaxText);
  return s;
}

}  // namespace

std::string RewritePercent(std::string_view s) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    if (i + 5 < s.size() && s[i] == '%' && s[i + 1] >= '0' && s[i + 1] <= '2' && IsDigit(s[i + 2]) &&
        (s[i + 3] == 'C' || s[i + 3] == 'c') && IsDigit(s[i + 4]) && IsDigit(s[i + 5])) {
      out.append(s.substr(i, 6));
      out.append("00");
      i += 6;
    } else {
      out.push_back(s[i]);
      ++i;
    }
  }
  return Cut(std::move(out));
}

std::string RewriteExpression(std::string_view s) {
  // Blanks out and capitals in, keeping double-byte characters whole.
  std::string t;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (util::Cp932CharLength(s, i) == 2) {
      t.push_back(c);
      t.push_back(s[++i]);
    } else if (c == ' ') {
      continue;
    } else if (c >= 'a' && c <= 'z') {
      t.push_back(static_cast<char>(c - 'a' + 'A'));
    } else {
      t.push_back(c);
    }
  }

  std::string out;
  const size_t n = t.size();
  size_t i = 0;
  while (i < n) {
    const char c = t[i];
    if (util::Cp932CharLength(t, i) == 2) {
      out.append(t, i, 2);
      i += 2;
    } else if (i + 1 < n && c == '%' && IsDigit(t[i + 1])) {
      out.push_back('%');
      out.push_back('0');
      out.push_back(t[i + 1]);
      i += 2;
    } else if (i + 2 < n && t.compare(i, 3, "DEF") == 0) {
      out.append("DIF");
      i += 3;
    } else if (i + 1 < n && c == 'M' && t[i + 1] == '(') {
      out.append("M(0,");
      i += 2;
    } else if (i + 1 < n && c == 'R' && t[i + 1] == 'M') {
      out.append("RM(0)");
      i += 2;
    } else {
      out.push_back(c);
      ++i;
    }
  }
  return Cut(std::move(out));
}

}  // namespace prmconv
