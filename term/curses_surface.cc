#include "term/curses_surface.h"

#include <cstdlib>
#include <cwchar>

#include "term/curses_api.h"

namespace term {
namespace {

// A glyph that the terminal shows wider than its one cell (the PC-98's
// single-cell kanji for the date and money), by something narrow.
std::wstring Narrow(const std::wstring& w) {
  if (w == L"円") return L"¥";
  return L"□";
}

// What fills the right cell when the terminal shows a double-width
// character in one cell: lines go on, anything else leaves a blank.
std::wstring RightFill(const std::wstring& w) {
  if (w == L"─" || w == L"━" || w == L"═") return w;
  return L" ";
}

}  // namespace

std::wstring Wide(const std::string& utf8) {
  std::wstring w(utf8.size() + 1, L'\0');
  size_t n = std::mbstowcs(w.data(), utf8.c_str(), w.size());
  if (n == static_cast<size_t>(-1)) return L"?";
  w.resize(n);
  return w;
}

int Width(const std::wstring& w) { return w.empty() ? 0 : wcswidth(w.c_str(), w.size()); }

void CursesSurface::Put(int row, int column, const ScreenCell& cell) {
  attr_t a = A_NORMAL;
  if (cell.style.reverse) a |= A_REVERSE;
  if (cell.style.blink) a |= A_BLINK;
  if (cell.style.underline) a |= A_UNDERLINE;
  short pair = colors_ ? static_cast<short>(cell.style.color + 1) : 0;
  wattr_set(stdscr, a, pair, nullptr);
  std::wstring w = Wide(cell.glyph);
  int width = Width(w);
  if (cell.span == 2) {
    if (width == 2) {
      mvwaddwstr(stdscr, row, column, w.c_str());
    } else {
      std::wstring one = width == 1 ? w : Narrow(w);
      mvwaddwstr(stdscr, row, column, one.c_str());
      mvwaddwstr(stdscr, row, column + 1, RightFill(w).c_str());
    }
  } else {
    mvwaddwstr(stdscr, row, column, (width == 1 ? w : Narrow(w)).c_str());
  }
}

}  // namespace term
