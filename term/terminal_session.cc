#include "term/terminal_session.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>

#include "term/curses_api.h"
#include "term/terminal_kind.h"

namespace term {
namespace {

// Every mouse mode the terminal may know, any-motion last so it wins, and
// SGR coordinates; the terminal keeps the best it has.
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";

// The signals that end kxhost, the fatal ones among them: each gives the
// terminal back first.
constexpr int kRestoreSignals[] = {SIGINT, SIGTERM, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE};

// What the signal handler needs, set up before it can run: it may only
// write bytes and reset the terminal modes.
volatile sig_atomic_t gActive = 0;
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gHungUp = 0;
struct termios gSaved;
char gReset[512];
size_t gResetLength = 0;
struct sigaction gOldActions[sizeof kRestoreSignals / sizeof kRestoreSignals[0]];
struct sigaction gOldWinch;
struct sigaction gOldHangUp;

void WriteAll(const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(STDOUT_FILENO, p, n);
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

void AppendReset(const char* s) {
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return;
  size_t n = std::strlen(s);
  if (gResetLength + n >= sizeof gReset) return;
  std::memcpy(gReset + gResetLength, s, n);
  gResetLength += n;
}

// Only what is safe in a signal handler: write, tcsetattr, signal, raise.
// The signal is blocked here, so the raised one acts, by its default, once
// the handler returns (a fault that comes again does the same).
void OnRestoreSignal(int sig) {
  if (gActive) {
    gActive = 0;
    WriteAll(gReset, gResetLength);
    tcsetattr(STDIN_FILENO, TCSANOW, &gSaved);
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

// A stack of its own for the handler, so an overflowed stack still gives
// the terminal back; kept when one is there already (a sanitizer's).
void UseSignalStack() {
  static char stack[64 * 1024];
  stack_t old;
  if (sigaltstack(nullptr, &old) == 0 && !(old.ss_flags & SS_DISABLE)) return;
  stack_t ours{};
  ours.ss_sp = stack;
  ours.ss_size = sizeof stack;
  sigaltstack(&ours, nullptr);
}

void OnResize(int) { gResized = 1; }

void OnHangUp(int) { gHungUp = 1; }

void InstallHandlers() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnRestoreSignal;
  sa.sa_flags = SA_ONSTACK;
  UseSignalStack();
  for (size_t i = 0; i < sizeof kRestoreSignals / sizeof kRestoreSignals[0]; ++i) {
    sigaction(kRestoreSignals[i], &sa, &gOldActions[i]);
  }
  sa.sa_flags = 0;
  sa.sa_handler = OnResize;
  sigaction(SIGWINCH, &sa, &gOldWinch);
  sa.sa_handler = OnHangUp;
  sigaction(SIGHUP, &sa, &gOldHangUp);
}

void RemoveHandlers() {
  for (size_t i = 0; i < sizeof kRestoreSignals / sizeof kRestoreSignals[0]; ++i) {
    sigaction(kRestoreSignals[i], &gOldActions[i], nullptr);
  }
  sigaction(SIGWINCH, &gOldWinch, nullptr);
  sigaction(SIGHUP, &gOldHangUp, nullptr);
}

// Curses writes UTF-8 only in a UTF-8 locale; terminals of today speak it.
void UseUtf8Locale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0) return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

// Keys as they come, Ctrl+C too (as 03h: the host asks before it ends);
// the quit and suspend keys and flow control are ordinary control codes.
void KeyMode() {
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  struct termios t;
  if (tcgetattr(STDIN_FILENO, &t) == 0) {
    t.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    tcsetattr(STDIN_FILENO, TCSANOW, &t);
  }
  def_prog_mode();
}

void SetUpColors() {
  start_color();
  // PC-98 colours are bright; use the bright half of a 16-colour terminal.
  const bool bright = COLORS >= 16;
  constexpr short kCurses[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_RED,    COLOR_MAGENTA,
                                COLOR_GREEN, COLOR_CYAN, COLOR_YELLOW, COLOR_WHITE};
  for (short c = 0; c < 8; ++c) {
    short fg = kCurses[c];
    if (bright && c != 0) fg = static_cast<short>(fg + 8);
    init_pair(static_cast<short>(c + 1), fg, COLOR_BLACK);
  }
}

}  // namespace

bool HaveTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

util::Result<std::unique_ptr<TerminalSession>> TerminalSession::Open() {
  if (!HaveTerminal()) {
    return util::Status::Error("standard input and output are not a terminal");
  }
  if (tcgetattr(STDIN_FILENO, &gSaved) != 0) {
    return util::Status::Error("cannot read the terminal's settings");
  }
  if (util::Status kind = CheckTerminalKind(); !kind.ok()) return kind;
  UseUtf8Locale();
  // Ours before curses starts, so curses leaves these signals to us.
  InstallHandlers();
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    RemoveHandlers();
    return util::Status::Error("curses cannot open the terminal");
  }
  std::unique_ptr<TerminalSession> s(new TerminalSession);
  s->screen_ = screen;
  s->open_ = true;
  KeyMode();
  curs_set(0);
  s->colors_ = has_colors();
  if (s->colors_) SetUpColors();

  gResetLength = 0;
  AppendReset(kMouseOff);
  AppendReset("\x1b[0m");
  AppendReset(tigetstr(const_cast<char*>("cnorm")));
  AppendReset(tigetstr(const_cast<char*>("rmcup")));
  wnoutrefresh(stdscr);
  doupdate();
  WriteAll(kMouseOn, sizeof kMouseOn - 1);
  gResized = 0;
  gHungUp = 0;
  gActive = 1;
  return s;
}

TerminalSession::~TerminalSession() { Restore(); }

void TerminalSession::Restore() {
  if (!open_) return;
  open_ = false;
  gActive = 0;
  WriteAll(kMouseOff, sizeof kMouseOff - 1);
  endwin();
  delscreen(static_cast<SCREEN*>(screen_));
  screen_ = nullptr;
  tcsetattr(STDIN_FILENO, TCSANOW, &gSaved);
  RemoveHandlers();
}

int TerminalSession::inputFd() const { return STDIN_FILENO; }
int TerminalSession::lines() const { return LINES; }
int TerminalSession::columns() const { return COLS; }

bool TerminalSession::TakeResize() {
  if (!gResized) return false;
  gResized = 0;
  struct winsize ws;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    resizeterm(ws.ws_row, ws.ws_col);
  }
  return true;
}

bool TerminalSession::Read(std::string& bytes, int timeoutMs) {
  if (gone()) return false;
  struct pollfd p {
    inputFd(), POLLIN, 0
  };
  const int r = poll(&p, 1, timeoutMs);
  if (r <= 0) return false;  // nothing, or a signal (a resize, a hang-up) came first
  if (p.revents & POLLIN) {
    char buf[512];
    const ssize_t n = ::read(inputFd(), buf, sizeof buf);
    if (n > 0) {
      bytes.append(buf, static_cast<size_t>(n));
      return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  }
  // The end of input, or a hang-up without the signal.
  gone_ = true;
  return false;
}

bool TerminalSession::gone() const { return gone_ || gHungUp; }

}  // namespace term
