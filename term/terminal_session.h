#ifndef TERM_TERMINAL_SESSION_H_
#define TERM_TERMINAL_SESSION_H_

#include <memory>
#include <string>

#include "util/status.h"

namespace term {

// The real terminal on standard input and output, taken over for the life
// of the object: a curses screen, keys as they come (Ctrl+C as the byte
// 03h, not a signal), mouse reports of every motion in SGR form where the
// terminal has it. Whatever happens the terminal is given back as it was
// (alternate screen left, mouse reports off, cursor shown, attributes
// reset, the terminal modes it had): when the object goes, on Restore(),
// and on SIGINT, SIGTERM, SIGQUIT and the fatal SIGABRT, SIGSEGV, SIGBUS
// and SIGFPE, after which the signal takes its usual course. A hang-up
// (SIGHUP, or the end of the terminal's input) only marks the terminal
// gone, so the host can end as a person quitting it would.
class TerminalSession {
 public:
  // Fails when standard input or output is no terminal or curses cannot
  // drive it.
  static util::Result<std::unique_ptr<TerminalSession>> Open();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  void Restore();

  int inputFd() const;
  int lines() const;
  int columns() const;
  bool colors() const { return colors_; }
  // True once after the terminal changed its size; curses has the new size.
  bool TakeResize();

  // Appends what the terminal sent within `timeoutMs` to `bytes`; false
  // when nothing came, a signal came first or the terminal has gone.
  bool Read(std::string& bytes, int timeoutMs);
  // The terminal hung up: no key will ever come.
  bool gone() const;

 private:
  TerminalSession() = default;
  bool open_ = false;
  bool gone_ = false;
  bool colors_ = false;
  void* screen_ = nullptr;  // curses' SCREEN
};

// Both standard input and standard output are terminals.
bool HaveTerminal();

}  // namespace term

#endif  // TERM_TERMINAL_SESSION_H_
