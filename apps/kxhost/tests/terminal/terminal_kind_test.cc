// The interactive host in a pseudo-terminal of a kind it cannot draw on.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "apps/kxhost/tests/kxhost_test_support.h"

namespace {

namespace fs = std::filesystem;

struct Seen {
  int status = -1;
  std::string text;  // what reached the terminal, line ends as "\n"
};

// kxhost without a command in an 80 x 25 pseudo-terminal with TERM=`term`.
Seen RunInTerminal(const std::string& term, const fs::path& state) {
  struct winsize size {
    25, 80, 0, 0
  };
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    ::setenv("TERM", term.c_str(), 1);
    ::execl(KX_KXHOST, KX_KXHOST, "--state", state.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  Seen seen;
  std::string raw;
  for (;;) {
    // Only a guard against a host that never ends; the refusal is at once.
    struct pollfd p {
      master, POLLIN, 0
    };
    if (poll(&p, 1, 30000) <= 0) {
      ::kill(pid, SIGKILL);
      break;
    }
    char buf[512];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;  // EIO once the child has gone
    raw.append(buf, static_cast<size_t>(n));
  }
  ::close(master);
  int status = 0;
  ::waitpid(pid, &status, 0);
  seen.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  for (char ch : raw) {
    if (ch != '\r') seen.text += ch;
  }
  return seen;
}

TEST(TerminalKindTest, ATerminalTheHostCannotDrawOnIsRefusedInOneLine) {
  kxtest::KxhostFolder folder("terminal_kind");
  struct Case {
    const char* term;
    const char* why;
  } cases[] = {
      {"dumb", "the terminal cannot address the cursor (TERM=dumb)"},
      {"kx-no-such-terminal", "curses cannot drive the terminal (TERM=kx-no-such-terminal)"},
      // Named, not played on the terminal.
      {"\x1b[2J\x1b]0;x\a", "curses cannot drive the terminal (TERM=<$1B>[2J<$1B>]0;x<$07>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const Seen seen = RunInTerminal(c.term, folder.state());
    EXPECT_EQ(seen.status, 125);
    EXPECT_EQ(seen.text, std::string("kxhost: the interactive host needs a terminal: ") + c.why + "\n");
    EXPECT_TRUE(fs::is_empty(folder.dir())) << "no state, no lock";
  }
}

}  // namespace
