#ifndef GRAPH_MARKUP_WRAP_H_
#define GRAPH_MARKUP_WRAP_H_

#include <functional>
#include <vector>

#include "graph/legend_markup.h"

namespace graph {

// How wide a character is where the text is shown (raised or not).
using CharacterWidth = std::function<double(char32_t c, bool raised)>;

// A text of runs broken into lines no wider than `width`: after a blank,
// before a sign that starts a term ("+2.0X", not the one of "E-1"),
// between wide characters, and inside a word only when it alone is too
// wide. Blanks at a break are dropped; raised runs are never broken.
std::vector<std::vector<MarkupRun>> WrapMarkup(const std::vector<MarkupRun>& runs, double width,
                                               const CharacterWidth& widthOf);

}  // namespace graph

#endif  // GRAPH_MARKUP_WRAP_H_
