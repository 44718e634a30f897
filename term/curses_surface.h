#ifndef TERM_CURSES_SURFACE_H_
#define TERM_CURSES_SURFACE_H_

#include <string>

#include "term/screen_painter.h"

namespace term {

// UTF-8 as wide characters ("?" when it is no UTF-8), and how many
// terminal cells they take.
std::wstring Wide(const std::string& utf8);
int Width(const std::wstring& w);

// Cells into curses' standard screen, in the colour pairs the session set
// up (pair = PC-98 colour + 1) when the terminal has colours.
class CursesSurface : public Surface {
 public:
  explicit CursesSurface(bool colors) : colors_(colors) {}
  void Put(int row, int column, const ScreenCell& cell) override;

 private:
  bool colors_;
};

}  // namespace term

#endif  // TERM_CURSES_SURFACE_H_
