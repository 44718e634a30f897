#include "term/terminal_kind.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "term/curses_api.h"
#include "util/escape_text.h"
// term.h's struct is called as our namespace is, and its capability
// macros (lines, columns, ...) stay in this file.
#define term curses_term
#include <term.h>
#undef term

namespace term {

util::Status CheckTerminalKind() {
  const char* t = std::getenv("TERM");
  const std::string shown = "(TERM=" + util::SpelledForTerminal(t ? t : "") + ")";
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
    return util::Status::Error("curses cannot drive the terminal " + shown);
  }
  const char* cup = tigetstr(const_cast<char*>("cup"));
  const bool addressable = cup != nullptr && cup != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  if (!addressable) return util::Status::Error("the terminal cannot address the cursor " + shown);
  return {};
}

}  // namespace term
