#ifndef HOST_HELP_BOARD_H_
#define HOST_HELP_BOARD_H_

#include <functional>
#include <string>
#include <utility>

namespace host {

// One line of English help about what the screen waits for, which a
// terminal larger than the PC-98 screen shows below it. The host tells
// the board where the line comes from; the terminal reads it when it
// paints.
class HelpBoard {
 public:
  void SetSource(std::function<std::string()> source) { source_ = std::move(source); }
  // UTF-8; empty when there is nothing to say.
  std::string Line() const { return source_ ? source_() : std::string(); }

 private:
  std::function<std::string()> source_;
};

}  // namespace host

#endif  // HOST_HELP_BOARD_H_
