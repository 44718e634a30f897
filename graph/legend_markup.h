#ifndef GRAPH_LEGEND_MARKUP_H_
#define GRAPH_LEGEND_MARKUP_H_

#include <string>
#include <string_view>
#include <vector>

namespace graph {

// A legend string as the host's text renderer reads it: "^" raises what
// follows up to the next "@" (or to the end), so "X^2@" is X squared;
// "\^" is a caret itself. Everything else stands as it is.
struct MarkupRun {
  std::string text;  // UTF-8
  bool raised = false;
};
std::vector<MarkupRun> ParseLegendMarkup(std::string_view utf8);

// The runs as one line for a terminal: raised digits, signs and
// parentheses as their superscript characters, anything else raised after
// a "^".
std::string PlainMarkupText(const std::vector<MarkupRun>& runs);

}  // namespace graph

#endif  // GRAPH_LEGEND_MARKUP_H_
