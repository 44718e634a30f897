#ifndef TERM_SCREEN_PAINTER_H_
#define TERM_SCREEN_PAINTER_H_

#include <vector>

#include "term/screen_cells.h"

namespace term {

// Where cells are drawn: the terminal, or a recorder in tests. Rows and
// columns from 0. A cell of span 2 covers the column to its right too.
class Surface {
 public:
  virtual ~Surface() = default;
  virtual void Put(int row, int column, const ScreenCell& cell) = 0;
};

// Keeps what was drawn and draws only the cells that changed.
class ScreenPainter {
 public:
  // Draws every cell of `cells` (rows of `columns`) that differs from the
  // last drawing, or all of them after Invalidate or a change of size.
  // Answers how many cells were drawn.
  int Paint(const std::vector<ScreenCell>& cells, int columns, Surface& surface);
  // The terminal was cleared or resized: the next Paint draws everything.
  void Invalidate() { drawn_.clear(); }

 private:
  std::vector<ScreenCell> drawn_;
  int columns_ = 0;
};

}  // namespace term

#endif  // TERM_SCREEN_PAINTER_H_
