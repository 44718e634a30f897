#include "graph/markup_wrap.h"

#include <string>

#include "graph/text_width.h"
#include "util/utf8.h"

namespace graph {
namespace {

struct Character {
  std::string text;
  char32_t code = 0;
  bool raised = false;
  double width = 0;
  bool breakBefore = false;  // a line may start here
};

std::vector<Character> Characters(const std::vector<MarkupRun>& runs, const CharacterWidth& widthOf) {
  std::vector<Character> out;
  for (const MarkupRun& run : runs) {
    std::string_view text = run.text;
    while (!text.empty()) {
      const util::Utf8Scan scan = util::ScanUtf8(text);
      if (scan.complete && !util::IsControlCharacter(scan.code)) {
        Character c{std::string(text.substr(0, scan.length)), scan.code, run.raised, widthOf(scan.code, run.raised),
                    false};
        // Never before a raised character: not inside an exponent, nor
        // between a character and its exponent.
        if (!out.empty() && !run.raised) {
          const Character& p = out.back();
          const bool sign = (c.code == '+' || c.code == '-') && p.code != 'E' && p.code != 'e' && p.code != '=' &&
                            p.code != '(' && p.code != ' ';
          c.breakBefore =
              (p.code == ' ' && !p.raised) || sign || CellWidth(c.code) == 2 || (CellWidth(p.code) == 2 && !p.raised);
        }
        out.push_back(std::move(c));
      }
      text.remove_prefix(scan.length);
    }
  }
  return out;
}

std::vector<MarkupRun> Runs(const std::vector<Character>& chars, size_t from, size_t to) {
  while (from < to && chars[from].code == ' ' && !chars[from].raised) ++from;
  while (to > from && chars[to - 1].code == ' ' && !chars[to - 1].raised) --to;
  std::vector<MarkupRun> runs;
  for (size_t i = from; i < to; ++i) {
    if (runs.empty() || runs.back().raised != chars[i].raised) runs.push_back({"", chars[i].raised});
    runs.back().text += chars[i].text;
  }
  return runs;
}

}  // namespace

std::vector<std::vector<MarkupRun>> WrapMarkup(const std::vector<MarkupRun>& runs, double width,
                                               const CharacterWidth& widthOf) {
  const std::vector<Character> chars = Characters(runs, widthOf);
  std::vector<std::vector<MarkupRun>> lines;
  size_t start = 0;
  while (start < chars.size()) {
    double used = 0;
    size_t end = start, lastBreak = start;
    for (; end < chars.size(); ++end) {
      if (end > start && chars[end].breakBefore) lastBreak = end;
      // Blanks may hang past the end: they are dropped at the break.
      if (used + chars[end].width > width && end > start && chars[end].code != ' ') break;
      used += chars[end].width;
    }
    if (end < chars.size() && lastBreak > start) end = lastBreak;
    std::vector<MarkupRun> line = Runs(chars, start, end);
    if (!line.empty()) lines.push_back(std::move(line));
    start = end;
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}

}  // namespace graph
