#include "term/screen_cells.h"

#include <algorithm>

#include "pc98/screen_dump.h"

namespace term {
namespace {

// The vertical line runs along the left edge of its cell.
constexpr const char* kVerticalLine = "▏";

CellStyle StyleOf(uint8_t attr) {
  CellStyle s;
  s.color = static_cast<uint8_t>(((attr & pc98::kAttrBlue) ? 1 : 0) |
                                 ((attr & pc98::kAttrRed) ? 2 : 0) |
                                 ((attr & pc98::kAttrGreen) ? 4 : 0));
  s.reverse = (attr & pc98::kAttrReverse) != 0;
  s.blink = (attr & pc98::kAttrBlink) != 0;
  s.underline = (attr & pc98::kAttrUnderline) != 0;
  return s;
}

void ReadRow(const pc98::Memory& memory, const pc98::ScreenGeometry& g, int row,
             ScreenCell* cells) {
  for (int col = 1; col <= g.columns;) {
    ScreenCell& cell = cells[col - 1];
    const uint16_t word = memory.Word(g.CharCell(col, row));
    const uint8_t attr = memory.Byte(g.AttrCell(col, row));
    const bool shown = (attr & pc98::kAttrShown) != 0;
    if (!shown) {
      cell = ScreenCell{};
      ++col;
      continue;
    }
    cell.style = StyleOf(attr);
    cell.span = 1;
    if ((word >> 8) == 0) {
      cell.glyph = pc98::CellGlyph(static_cast<uint8_t>(word));
    } else {
      uint8_t lead, trail;
      bool right;
      const bool pair = col < g.columns && pc98::CellToSjis(word, &lead, &trail, &right) && !right &&
                        memory.Word(g.CharCell(col + 1, row)) == (word | 0x8000) &&
                        (memory.Byte(g.AttrCell(col + 1, row)) & pc98::kAttrShown) != 0;
      if (pair) {
        cell.glyph = pc98::WideGlyph(lead, trail);
        cell.span = 2;
        cells[col] = ScreenCell{"", 0, cell.style};
        col += 2;
        continue;
      }
      cell.glyph = " ";  // half of a character, or one whose other half is hidden
    }
    if ((attr & pc98::kAttrVLine) && cell.glyph == " ") cell.glyph = kVerticalLine;
    ++col;
  }
}

}  // namespace

std::vector<ScreenCell> FunctionKeyLine(int columns) {
  std::vector<ScreenCell> row(static_cast<size_t>(columns));
  const CellStyle label{kWhite, true, false, false};
  constexpr int kBoxWidth = 6, kGap = 1, kGroupGap = 4;
  for (int k = 0; k < 10; ++k) {
    int start = 1 + k * (kBoxWidth + kGap) + (k >= 5 ? kGroupGap : 0);
    std::string text = "f" + std::to_string(k + 1);
    for (int i = 0; i < kBoxWidth && start + i < columns; ++i) {
      ScreenCell& c = row[static_cast<size_t>(start + i)];
      c.style = label;
      c.glyph = i >= 1 && i - 1 < static_cast<int>(text.size()) ? std::string(1, text[i - 1]) : " ";
    }
  }
  return row;
}

std::vector<ScreenCell> ReadScreenCells(const pc98::Memory& memory,
                                        const pc98::ScreenGeometry& geometry, ScreenMode mode) {
  const int columns = geometry.columns;
  std::vector<ScreenCell> cells(static_cast<size_t>(columns * geometry.lines));
  const int shown = std::clamp(mode.textLines, 1, geometry.lines);
  const int textRows = mode.functionKeyLine ? shown - 1 : shown;
  for (int row = 1; row <= textRows; ++row) {
    ReadRow(memory, geometry, row, &cells[static_cast<size_t>((row - 1) * columns)]);
  }
  if (mode.functionKeyLine) {
    std::vector<ScreenCell> keys = FunctionKeyLine(columns);
    std::copy(keys.begin(), keys.end(), cells.begin() + (shown - 1) * columns);
  }
  return cells;
}

}  // namespace term
