#ifndef PC98_SCREEN_SVG_H_
#define PC98_SCREEN_SVG_H_

#include <string>

#include "pc98/memory.h"
#include "pc98/text_screen.h"

namespace pc98 {

// Cells of the picture, as on the 640 x 400 screen.
constexpr int kSvgCellWidth = 8, kSvgCellHeight = 16;

// Text memory as an SVG picture of what the screen shows: the cells as
// ReadTextCells reads them, in the eight digital colours on black; reverse
// as the colour behind a black glyph, blink as the style class "blink"
// (which only moves where the viewer runs CSS animations), underline as a
// line along the cell's foot, the vertical line along its left edge;
// double-width characters over their two cells; secret cells blank. Each
// glyph has a position of its own (a tspan with its x: librsvg reads no
// list of x), so neither a font's advance nor a viewer can shift the grid;
// the font named first is IPAGothic, whose glyphs fill their cells
// exactly, then other monospace Japanese fonts. The graphics that fill
// their cell are shapes (cell_shapes.h).
std::string ScreenSvg(const Memory& memory, const ScreenGeometry& g);

}  // namespace pc98

#endif  // PC98_SCREEN_SVG_H_
