#ifndef GRAPH_TEXT_WIDTH_H_
#define GRAPH_TEXT_WIDTH_H_

#include <string_view>

namespace graph {

// Terminal cells of a character: 2 for East Asian wide ones, else 1.
int CellWidth(char32_t c);
// Cells of a UTF-8 text (control characters and broken bytes take none).
int CellWidth(std::string_view utf8);

// How wide a character of the SVG's sans-serif font is, in ems: a little
// more than the common faces give, so that text measured with it is
// never longer on the page than was reckoned.
double EmWidth(char32_t c);
// Pixels of a UTF-8 text at `fontSize`.
double SvgTextWidth(std::string_view utf8, double fontSize);

}  // namespace graph

#endif  // GRAPH_TEXT_WIDTH_H_
