#ifndef HOST_HELP_BOARD_H_
#define HOST_HELP_BOARD_H_

#include <functional>
#include <string>
#include <utility>

namespace host {

// What the host tells a terminal that has room beyond the PC-98 screen:
// one line of English help about what the screen waits for, and its whole
// status line, which the screen's last row shows only as far as 79
// columns hold it. The host tells the board where each comes from; the
// terminal reads them when it paints, and wraps them to its own width.
class HelpBoard {
 public:
  void SetSource(std::function<std::string()> source) { source_ = std::move(source); }
  void SetStatusSource(std::function<std::string()> source) { status_ = std::move(source); }
  // UTF-8; empty when there is nothing to say.
  std::string Line() const { return source_ ? source_() : std::string(); }
  // UTF-8, as the status row begins it; empty when the host's own screen
  // is not what the row shows.
  std::string Status() const { return status_ ? status_() : std::string(); }

 private:
  std::function<std::string()> source_;
  std::function<std::string()> status_;
};

}  // namespace host

#endif  // HOST_HELP_BOARD_H_
