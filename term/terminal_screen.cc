#include "term/terminal_screen.h"

#include <string>

#include "term/curses_api.h"
#include "term/curses_surface.h"

namespace term {

TerminalScreen::Seen TerminalScreen::Look(pc98::Machine& machine) const {
  const pc98::ScreenGeometry& g = machine.screen();
  const pc98::Console& c = machine.console();
  Seen s;
  const size_t plane = static_cast<size_t>(g.columns * g.lines * 2);
  s.planes.resize(plane * 2);
  machine.memory().Read({g.charSeg, 0}, s.planes.data(), plane);
  machine.memory().Read({g.attrSeg, 0}, s.planes.data() + plane, plane);
  s.textLines = c.textLines();
  s.functionKeyLine = c.functionKeyLine();
  s.cursorShown = c.cursorShown();
  s.cursorColumn = c.cursorColumn();
  s.cursorRow = c.cursorRow();
  return s;
}

void TerminalScreen::AskToEnlarge(int needColumns, int needLines) {
  const int cols = session_.columns(), lines = session_.lines();
  std::string size = std::to_string(needColumns) + " x " + std::to_string(needLines);
  std::string english = "Please enlarge the terminal to " + size + " (now " + std::to_string(cols) +
                        " x " + std::to_string(lines) + ").";
  std::wstring both = Wide(english + "  端末を " + size + " 以上に広げてください。");
  std::wstring text = Width(both) <= cols ? both : Wide(english).substr(0, static_cast<size_t>(cols));
  werase(stdscr);
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
  mvwaddwstr(stdscr, 0, 0, text.c_str());
  wrefresh(stdscr);
}

void TerminalScreen::Invalidate() {
  valid_ = false;
  tooSmall_ = false;
  cursorVisible_ = -1;
  painter_.Invalidate();
  clearok(stdscr, TRUE);
  werase(stdscr);
}

bool TerminalScreen::Show(pc98::Machine& machine) {
  const pc98::ScreenGeometry& g = machine.screen();
  if (session_.TakeResize()) {
    valid_ = false;
    tooSmall_ = false;
    painter_.Invalidate();
    clearok(stdscr, TRUE);
    werase(stdscr);
  }
  if (session_.columns() < g.columns || session_.lines() < g.lines) {
    if (!tooSmall_) {
      AskToEnlarge(g.columns, g.lines);
      ++paints_;
      tooSmall_ = true;
      valid_ = false;
      painter_.Invalidate();
    }
    return false;
  }

  pc98::Console& console = machine.console();
  if (console.bells() != bells_) {
    if (console.bells() > bells_) beep();
    bells_ = console.bells();
  }
  Seen now = Look(machine);
  const bool room = session_.lines() > g.lines;
  const std::string help = help_ != nullptr && room ? help_->Line() : std::string();
  if (valid_ && now == seen_ && help == helpShown_) return true;

  CursesSurface surface(session_.colors());
  painter_.Paint(ReadScreenCells(machine.memory(), g, {now.textLines, now.functionKeyLine}),
                 g.columns, surface);
  const bool cursor = now.cursorShown && now.cursorRow >= 1 && now.cursorRow <= g.lines &&
                      now.cursorColumn >= 1 && now.cursorColumn <= g.columns;
  if (room && (!valid_ || help != helpShown_)) {
    // Below the machine's screen, where its cells never go.
    std::wstring text = Wide(help);
    while (!text.empty() && Width(text) > session_.columns()) text.pop_back();
    wattr_set(stdscr, A_NORMAL, 0, nullptr);
    wmove(stdscr, g.lines, 0);
    wclrtoeol(stdscr);
    mvwaddwstr(stdscr, g.lines, 0, text.c_str());
    helpShown_ = help;
  }
  if (cursor) wmove(stdscr, now.cursorRow - 1, now.cursorColumn - 1);
  if (static_cast<int>(cursor) != cursorVisible_) {
    curs_set(cursor ? 1 : 0);
    cursorVisible_ = cursor ? 1 : 0;
  }
  wrefresh(stdscr);
  seen_ = std::move(now);
  valid_ = true;
  ++paints_;
  return true;
}

}  // namespace term
