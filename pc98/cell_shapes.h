#ifndef PC98_CELL_SHAPES_H_
#define PC98_CELL_SHAPES_H_

#include <string>

namespace pc98 {

// The PC-98's line pieces, blocks, arrows and the few other graphics that
// fill their cell edge to edge, as SVG shapes over the cell at (x, y) of
// `width` x `height` pixels, drawn in `ink`: a font draws these at its own
// width (most Japanese fonts at two cells), so lines would neither meet nor
// stay in their cell. "" for a glyph that a font draws well.
std::string CellShape(char32_t code, int x, int y, int width, int height, const char* ink);

// The line piece that carries a glyph's right arm on into the next cell:
// ─ or ━ (a dashed piece itself), ═ for the double ones; 0 for a glyph
// with no arm to the right.
char32_t LineOnward(char32_t code);

// A glyph that takes one cell on the PC-98 but two in a Japanese font (the
// suits and the kanji of the single-byte set), or that such a font draws
// as another (the backslash, as a yen sign): drawn at half its width, as
// HalfWidthText gives it.
bool DrawnHalfWidth(char32_t code);
// The text drawn at half width for `glyph`: itself, or for the backslash
// the full-width reverse solidus.
std::string HalfWidthText(char32_t code, const std::string& glyph);

}  // namespace pc98

#endif  // PC98_CELL_SHAPES_H_
