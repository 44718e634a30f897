#include "graph/legend_markup.h"

#include <map>

namespace graph {

std::vector<MarkupRun> ParseLegendMarkup(std::string_view utf8) {
  std::vector<MarkupRun> runs;
  bool raised = false;
  auto put = [&](std::string_view text) {
    if (runs.empty() || runs.back().raised != raised) runs.push_back({"", raised});
    runs.back().text += text;
  };
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '\\' && i + 1 < utf8.size() && utf8[i + 1] == '^') {
      put("^");
      ++i;
    } else if (c == '^' && !raised) {
      raised = true;
    } else if (c == '@' && raised) {
      raised = false;
    } else {
      put(utf8.substr(i, 1));
    }
  }
  return runs;
}

std::string PlainMarkupText(const std::vector<MarkupRun>& runs) {
  static const std::map<char, std::string> kSuperscript = {{'0', "⁰"}, {'1', "¹"}, {'2', "²"}, {'3', "³"}, {'4', "⁴"},
                                                           {'5', "⁵"}, {'6', "⁶"}, {'7', "⁷"}, {'8', "⁸"}, {'9', "⁹"},
                                                           {'+', "⁺"}, {'-', "⁻"}, {'(', "⁽"}, {')', "⁾"}};
  std::string out;
  for (const MarkupRun& run : runs) {
    if (!run.raised) {
      out += run.text;
      continue;
    }
    std::string raised;
    bool all = !run.text.empty();
    for (char c : run.text) {
      const auto it = kSuperscript.find(c);
      if (it == kSuperscript.end()) {
        all = false;
        break;
      }
      raised += it->second;
    }
    out += all ? raised : "^" + run.text;
  }
  return out;
}

}  // namespace graph
