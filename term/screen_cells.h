#ifndef TERM_SCREEN_CELLS_H_
#define TERM_SCREEN_CELLS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "pc98/memory.h"
#include "pc98/screen_dump.h"
#include "pc98/text_screen.h"

namespace term {

// The colours and the attribute conversion are the machine's.
using pc98::CellStyle;
using pc98::Pc98Color;
using enum pc98::Pc98Color;

// One text cell as the terminal shows it. A double-width character is its
// left cell (span 2, drawn over both) and a right cell of span 0 that is
// drawn with it.
struct ScreenCell {
  std::string glyph = " ";  // UTF-8, never a control character
  uint8_t span = 1;
  CellStyle style;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

// What the console's text mode shows.
struct ScreenMode {
  int textLines = 25;            // rows of text memory shown (20, 25, 31)
  bool functionKeyLine = false;  // the last of them shows the function-key line
};

// Text memory as cells, row after row, `geometry.lines` rows of
// `geometry.columns`: the machine's cells (pc98::ReadTextRow), where the
// vertical line shows as a bar in a blank cell, the one place a terminal
// can put it; rows the text mode does not show are blank.
std::vector<ScreenCell> ReadScreenCells(const pc98::Memory& memory, const pc98::ScreenGeometry& geometry,
                                        ScreenMode mode);

// The row of function-key labels (f1 .. f10 in two groups of five).
std::vector<ScreenCell> FunctionKeyLine(int columns);

}  // namespace term

#endif  // TERM_SCREEN_CELLS_H_
