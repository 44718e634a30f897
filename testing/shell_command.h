#ifndef TESTING_SHELL_COMMAND_H_
#define TESTING_SHELL_COMMAND_H_

#include <string>

namespace kxtest {

struct ShellResult {
  int status = -1;  // the exit status; -1 when it did not exit
  std::string out;  // stdout and stderr together
};

// Runs `command` with sh and waits for it.
ShellResult Sh(const std::string& command);

// `s` as one word of sh, whatever it holds.
std::string ShellQuoted(const std::string& s);

}  // namespace kxtest

#endif  // TESTING_SHELL_COMMAND_H_
