#ifndef PC98_SCREEN_DUMP_H_
#define PC98_SCREEN_DUMP_H_

#include <cstdint>
#include <string>
#include <vector>

#include "pc98/memory.h"
#include "pc98/text_screen.h"

namespace pc98 {

// The UTF-8 look of one single-byte character cell: ASCII as it is, the
// arrows 1Ch..1Fh as → ← ↑ ↓, the other control codes as a blank, the
// PC-98 graphics 80h..9Fh and E0h..FFh as their look-alikes, half-width
// katakana A1h..DFh as U+FF61..U+FF9F. Never a control character.
std::string CellGlyph(uint8_t code);
// The UTF-8 of a double-width character given as its Shift-JIS pair (via
// CP932, and for the NEC rows 9-12 that CP932 lacks, 8540h-86EDh, their
// half-width characters and line pieces); "　" when unknown.
std::string WideGlyph(uint8_t lead, uint8_t trail);

// The eight PC-98 colours by their GRB bits (blue 1, red 2, green 4).
enum Pc98Color : uint8_t {
  kBlack = 0,
  kBlue,
  kRed,
  kMagenta,
  kGreen,
  kCyan,
  kYellow,
  kWhite,
};

// What an attribute byte asks of a shown cell besides its vertical line.
struct CellStyle {
  uint8_t color = kWhite;
  bool reverse = false;
  bool blink = false;
  bool underline = false;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};
CellStyle StyleOfAttribute(uint8_t attr);

// One cell of text memory as it looks. A double-width character is its
// left cell (span 2) and a right cell of span 0; a lone half, a character
// whose other half is hidden and a secret cell are a blank of span 1
// (secret cells with the default style).
//
// A two-cell character whose glyph a terminal shows one column wide (the
// NEC half-width codes 85xx, the line pieces of 86xx and JIS row 8, Greek,
// "①", "○", ...) still takes its two columns: the right cell's glyph is
// what fills the second, the line the glyph carries on (LineOnward:
// "━━" for 86A3h) or a blank ("A " for 8560h). For a glyph two columns
// wide the right cell's glyph is empty. So the glyphs of a row, one after
// the other, are always one column per cell, and every later character
// keeps its column in the dump and the terminal alike.
struct TextCell {
  std::string glyph = " ";  // UTF-8, never a control character
  uint8_t span = 1;
  CellStyle style;
  bool verticalLine = false;  // drawn along the cell's left edge
};

// Every row of text memory, `g.columns` cells a row.
std::vector<TextCell> ReadTextCells(const Memory& memory, const ScreenGeometry& g);
// One row of it into `cells` (g.columns of them).
void ReadTextRow(const Memory& memory, const ScreenGeometry& g, int row, TextCell* cells);

// How many columns a terminal gives a character (wcwidth in a UTF-8
// locale): 2 for the East Asian wide and full-width ones, else 1.
int TerminalColumns(char32_t code);

// One line per text row: the glyphs of its cells as read above (so 80
// columns wide for 80 cells), trailing blanks removed.
std::vector<std::string> DumpText(const Memory& memory, const ScreenGeometry& g);
// One line per row: the attribute bytes of its cells as two hex digits each.
std::vector<std::string> DumpAttributes(const Memory& memory, const ScreenGeometry& g);

}  // namespace pc98

#endif  // PC98_SCREEN_DUMP_H_
