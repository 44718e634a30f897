#include "term/terminal_screen.h"

#include <algorithm>

#include "host/help_lines.h"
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
  // The window the program waits in, from its last HostService call.
  const host::WaitSnapshot wait = host::ReadWait(machine);
  if (wait.waits() && wait.area.height > 0) {
    const int frame = wait.framed ? 1 : 0;
    s.window = {wait.area.row - frame, wait.area.row + wait.area.height - 1 + frame};
    if (wait.inPullDown() && wait.parentArea.height > 0) {
      s.parent = {wait.parentArea.row, wait.parentArea.row + wait.parentArea.height - 1};
    }
  }
  if (help_ != nullptr) s.notes = {help_->Status(), help_->Line()};
  s.columns = session_.columns();
  s.rows = session_.lines();
  return s;
}

void TerminalScreen::Paint(const TerminalFrame& frame) {
  CursesSurface surface(session_.colors());
  painter_.Paint(frame.cells, frame.columns, surface);
  ++paints_;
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
  if (session_.TakeResize()) Invalidate();
  const int columns = session_.columns(), rows = session_.lines();
  const int leastRows = std::min(g.lines, kLeastRows);
  if (columns < g.columns || rows < leastRows) {
    if (!tooSmall_) {
      Paint(EnlargeRequest(g.columns, leastRows, columns, rows));
      curs_set(0);
      cursorVisible_ = 0;
      wrefresh(stdscr);
      tooSmall_ = true;
      valid_ = false;
    }
    return false;
  }
  if (tooSmall_) Invalidate();

  pc98::Console& console = machine.console();
  if (console.bells() != bells_) {
    if (console.bells() > bells_) beep();
    bells_ = console.bells();
  }
  Seen now = Look(machine);
  if (valid_ && now == seen_) return true;

  const int view = std::min(rows, g.lines);
  ViewportWants wants;
  wants.cursorRow = now.cursorRow;
  wants.window = now.window;
  wants.parent = now.parent;
  top_ = ViewportTop(g.lines, view, wants);
  const std::vector<ScreenCell> cells = ReadScreenCells(machine.memory(), g, {now.textLines, now.functionKeyLine});
  Paint(ComposeFrame({&cells, g.columns, g.lines}, top_, columns, rows, now.notes));

  const int row = now.cursorRow - top_;
  const bool cursor =
      now.cursorShown && row >= 0 && row < view && now.cursorColumn >= 1 && now.cursorColumn <= g.columns;
  if (cursor) wmove(stdscr, row, now.cursorColumn - 1);
  if (static_cast<int>(cursor) != cursorVisible_) {
    curs_set(cursor ? 1 : 0);
    cursorVisible_ = cursor ? 1 : 0;
  }
  wrefresh(stdscr);
  seen_ = std::move(now);
  valid_ = true;
  return true;
}

}  // namespace term
