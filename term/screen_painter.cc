#include "term/screen_painter.h"

namespace term {

int ScreenPainter::Paint(const std::vector<ScreenCell>& cells, int columns, Surface& surface) {
  const bool all = drawn_.size() != cells.size() || columns != columns_;
  int painted = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!all && cells[i] == drawn_[i]) continue;
    const ScreenCell& c = cells[i];
    const int row = static_cast<int>(i) / columns, col = static_cast<int>(i) % columns;
    if (c.span == 0) {
      // The right half: drawn with its left cell, unless that one is the
      // same as before and only this half needs it again.
      if (col > 0 && cells[i - 1].span == 2) {
        if (!all && cells[i - 1] == drawn_[i - 1]) {
          surface.Put(row, col - 1, cells[i - 1]);
          ++painted;
        }
        continue;
      }
      surface.Put(row, col, ScreenCell{" ", 1, c.style});  // cannot happen from text memory
      ++painted;
      continue;
    }
    surface.Put(row, col, c);
    ++painted;
  }
  drawn_ = cells;
  columns_ = columns;
  return painted;
}

}  // namespace term
