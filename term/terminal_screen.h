#ifndef TERM_TERMINAL_SCREEN_H_
#define TERM_TERMINAL_SCREEN_H_

#include <cstdint>
#include <string>
#include <vector>

#include "host/help_board.h"

#include "pc98/machine.h"
#include "term/screen_painter.h"
#include "term/terminal_session.h"

namespace term {

// The machine's text screen in the terminal, top left.
class TerminalScreen {
 public:
  explicit TerminalScreen(TerminalSession& session) : session_(session) {}

  // Brings the terminal up to date: the cells that changed, the cursor, the
  // bell. A terminal smaller than the text screen shows one line asking to
  // enlarge it instead, until it is large enough. Answers false while it
  // is too small. Cheap when nothing changed.
  bool Show(pc98::Machine& machine);
  // Something else drew over the terminal: the next Show draws it all.
  void Invalidate();
  // How often Show has drawn something: it grows when the screen changed.
  int paints() const { return paints_; }
  // Where the English help line shown below the machine's screen comes
  // from, when the terminal has a row to spare.
  void SetHelp(const host::HelpBoard* help) { help_ = help; }

 private:
  struct Seen {
    std::vector<uint8_t> planes;  // character plane, then attribute plane
    int textLines = 0;
    bool functionKeyLine = false;
    bool cursorShown = false;
    int cursorColumn = 0, cursorRow = 0;
    friend bool operator==(const Seen&, const Seen&) = default;
  };
  Seen Look(pc98::Machine& machine) const;
  void AskToEnlarge(int needColumns, int needLines);

  TerminalSession& session_;
  ScreenPainter painter_;
  Seen seen_;
  bool valid_ = false;      // seen_ is what the terminal shows
  bool tooSmall_ = false;
  int bells_ = 0;
  int cursorVisible_ = -1;  // what curses was told last
  int paints_ = 0;
  const host::HelpBoard* help_ = nullptr;
  std::string helpShown_;
};

}  // namespace term

#endif  // TERM_TERMINAL_SCREEN_H_
