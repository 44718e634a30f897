#include "term/screen_cells.h"

#include <algorithm>

#include "pc98/screen_dump.h"

namespace term {
namespace {

// The vertical line runs along the left edge of its cell.
constexpr const char* kVerticalLine = "▏";

void ReadRow(const pc98::Memory& memory, const pc98::ScreenGeometry& g, int row, ScreenCell* cells) {
  std::vector<pc98::TextCell> text(static_cast<size_t>(g.columns));
  pc98::ReadTextRow(memory, g, row, text.data());
  for (int col = 0; col < g.columns; ++col) {
    pc98::TextCell& t = text[static_cast<size_t>(col)];
    // A two-cell character of one column: its glyph, then what the machine
    // fills the second column with, each a cell of its own.
    if (t.span == 0 && !t.glyph.empty()) {
      t.span = 1;
      cells[col - 1].span = 1;
    }
    if (t.verticalLine && t.glyph == " ") t.glyph = kVerticalLine;
    cells[col] = ScreenCell{std::move(t.glyph), t.span, t.style};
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

std::vector<ScreenCell> ReadScreenCells(const pc98::Memory& memory, const pc98::ScreenGeometry& geometry,
                                        ScreenMode mode) {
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
