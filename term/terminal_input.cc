#include "term/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "pc98/machine.h"
#include "term/mouse_report.h"

namespace term {

bool TerminalInput::Read(int timeoutMs) {
  struct pollfd p{session_.inputFd(), POLLIN, 0};
  int r = poll(&p, 1, timeoutMs);
  if (r <= 0) return false;  // nothing, or a signal (a resize) came first
  if (p.revents & POLLIN) {
    char buf[512];
    ssize_t n = ::read(session_.inputFd(), buf, sizeof buf);
    if (n > 0) {
      bytes_.append(buf, static_cast<size_t>(n));
      return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  }
  // End of input or a hang-up: no key will ever come.
  throw pc98::MachineFault(pc98::FaultKind::kInputExhausted, "the terminal has gone");
}

void TerminalInput::Decode(bool flush) {
  DecodedInput d = DecodeInput(bytes_, flush);
  bytes_.erase(0, d.consumed);
  for (TermEvent& e : d.events) events_.push_back(std::move(e));
}

void TerminalInput::Deliver(pc98::Machine& machine) {
  // In order: a mouse event waits until the program has read the keys
  // before it.
  while (!events_.empty()) {
    const TermEvent& e = events_.front();
    if (e.kind == TermEvent::Kind::kKey) {
      machine.keyboard().Push(e.key);
    } else {
      if (!machine.keyboard().empty()) return;
      if (shown_) ApplyMouseReport(e.mouse, machine.screen(), machine.mouse());
    }
    events_.pop_front();
  }
}

void TerminalInput::Idle(pc98::Machine& machine) {
  const int paints = screen_.paints();
  shown_ = screen_.Show(machine);
  if (!events_.empty()) {
    Deliver(machine);
    return;
  }
  const bool drawn = screen_.paints() != paints;
  heard_ = Read(idleWait_.Next(drawn || heard_));
  if (heard_) {
    while (Read(0)) {
    }
  }
  Decode(false);
  // A sequence has begun: the rest comes at once or it was a key of its
  // own (ESC).
  while (!bytes_.empty()) {
    if (!Read(kEscapeWaitMs)) {
      Decode(true);
      break;
    }
    while (Read(0)) {
    }
    Decode(false);
  }
  Deliver(machine);
}

void TerminalInput::TimePassed(pc98::Machine& machine) {
  shown_ = screen_.Show(machine);
  while (Read(0)) {
  }
  Decode(false);
  Deliver(machine);
}

}  // namespace term
