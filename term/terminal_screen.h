#ifndef TERM_TERMINAL_SCREEN_H_
#define TERM_TERMINAL_SCREEN_H_

#include <cstdint>
#include <string>
#include <vector>

#include "host/help_board.h"
#include "pc98/machine.h"
#include "term/screen_painter.h"
#include "term/terminal_frame.h"
#include "term/terminal_session.h"
#include "term/viewport.h"

namespace term {

// The machine's text screen in the terminal, top left; in a terminal of
// fewer rows a viewport that follows the text cursor and the window the
// program waits in; in the rows to spare the whole status line and the
// English help line.
class TerminalScreen {
 public:
  // The least terminal: the PC-98's 80 columns, and a row short of its
  // 25 (a viewport shows the rest).
  static constexpr int kLeastRows = 24;

  explicit TerminalScreen(TerminalSession& session) : session_(session) {}

  // Brings the terminal up to date: the cells that changed, the cursor, the
  // bell. A terminal smaller than the least one shows the request to
  // enlarge it instead, until it is large enough. Answers false while it
  // is too small. Cheap when nothing changed.
  bool Show(pc98::Machine& machine);
  // Something else drew over the terminal: the next Show draws it all.
  void Invalidate();
  // How often Show has drawn something: it grows when the screen changed.
  int paints() const { return paints_; }
  // Where the help line and the whole status line come from.
  void SetHelp(const host::HelpBoard* help) { help_ = help; }
  // The machine's row shown in the terminal's first row.
  int top() const { return top_; }

 private:
  struct Seen {
    std::vector<uint8_t> planes;  // character plane, then attribute plane
    int textLines = 0;
    bool functionKeyLine = false;
    bool cursorShown = false;
    int cursorColumn = 0, cursorRow = 0;
    RowSpan window, parent;  // the waiting window's rows, its parent's
    TerminalNotes notes;
    int columns = 0, rows = 0;  // the terminal's
    friend bool operator==(const Seen&, const Seen&) = default;
  };
  Seen Look(pc98::Machine& machine) const;
  void Paint(const TerminalFrame& frame);

  TerminalSession& session_;
  ScreenPainter painter_;
  Seen seen_;
  bool valid_ = false;  // seen_ is what the terminal shows
  bool tooSmall_ = false;
  int bells_ = 0;
  int cursorVisible_ = -1;  // what curses was told last
  int paints_ = 0;
  int top_ = 1;
  const host::HelpBoard* help_ = nullptr;
};

}  // namespace term

#endif  // TERM_TERMINAL_SCREEN_H_
