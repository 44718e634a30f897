#include "term/text_wrap.h"

#include <algorithm>
#include <cwchar>

#include "util/utf8.h"

namespace term {
namespace {

using Char = TextChar;

}  // namespace

std::vector<TextChar> TerminalChars(std::string_view s) {
  std::vector<TextChar> out;
  for (size_t i = 0; i < s.size();) {
    const util::Utf8Scan scan = util::ScanUtf8(s.substr(i));
    Char c;
    if (!scan.complete || util::IsControlCharacter(scan.code) || scan.code == U' ') {
      c.bytes = " ";
      c.blank = true;
    } else {
      c.bytes = std::string(s.substr(i, scan.length));
      const int w = wcwidth(static_cast<wchar_t>(scan.code));
      c.width = w < 0 ? 1 : w;
    }
    i += scan.length;
    out.push_back(std::move(c));
  }
  return out;
}

namespace {

// What may not be broken: a word, or one double-width character, with the
// blanks before it.
struct Unit {
  int blanks = 0;
  std::vector<Char> word;
  int width = 0;
};

std::vector<Unit> Units(const std::vector<Char>& chars) {
  std::vector<Unit> units;
  Unit u;
  auto close = [&] {
    if (!u.word.empty()) units.push_back(std::move(u));
    u = Unit{};
  };
  for (const Char& c : chars) {
    if (c.blank) {
      if (!u.word.empty()) close();
      ++u.blanks;
      continue;
    }
    if (!u.word.empty() && (c.width == 2 || u.word.back().width == 2)) close();
    u.word.push_back(c);
    u.width += c.width;
  }
  close();  // blanks at the end of the text go
  return units;
}

}  // namespace

int TextWidth(std::string_view utf8) {
  int w = 0;
  for (const Char& c : TerminalChars(utf8)) w += c.width;
  return w;
}

std::vector<std::string> WrapWords(std::string_view utf8, int width) {
  std::vector<std::string> lines;
  if (width <= 0) return lines;
  std::string line;
  int used = 0;
  auto end = [&] {
    lines.push_back(std::move(line));
    line.clear();
    used = 0;
  };
  for (const Unit& u : Units(TerminalChars(utf8))) {
    if (used > 0 && used + u.blanks + u.width > width) end();
    // Blanks before a word stay inside a line and at the very start.
    int blanks = used > 0 || lines.empty() ? u.blanks : 0;
    if (used + blanks + u.width > width) blanks = std::max(0, width - used - u.width);
    line.append(static_cast<size_t>(blanks), ' ');
    used += blanks;
    for (const Char& c : u.word) {
      if (used > 0 && used + c.width > width) end();
      line += c.bytes;
      used += c.width;
    }
  }
  if (used > 0) end();
  return lines;
}

}  // namespace term
