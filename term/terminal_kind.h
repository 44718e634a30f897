#ifndef TERM_TERMINAL_KIND_H_
#define TERM_TERMINAL_KIND_H_

#include "util/status.h"

namespace term {

// Whether the terminal on standard output, by its TERM, is one the host can
// draw on: curses knows it and it can address the cursor. Asked before
// curses takes the terminal, so a refusal leaves it untouched.
util::Status CheckTerminalKind();

}  // namespace term

#endif  // TERM_TERMINAL_KIND_H_
