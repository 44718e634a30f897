#include "term/terminal_input.h"

#include <signal.h>

#include "pc98/machine.h"
#include "term/mouse_report.h"

namespace term {

bool TerminalInput::Read(int timeoutMs) { return session_.Read(bytes_, timeoutMs); }

void TerminalInput::Decode(bool flush) {
  DecodedInput d = DecodeInput(bytes_, flush);
  bytes_.erase(0, d.consumed);
  for (TermEvent& e : d.events) events_.push_back(std::move(e));
}

void TerminalInput::Interrupt() {
  // Nobody to ask: as Ctrl+C has always ended a program in a terminal.
  if (!interruptsTaken_) ::raise(SIGINT);
  ++interrupts_;
}

bool TerminalInput::TakeInterrupt() {
  if (interrupts_ == 0) return false;
  --interrupts_;
  return true;
}

void TerminalInput::Deliver(pc98::Machine& machine) {
  // In order: a mouse event waits until the program has read the keys
  // before it, and what follows Ctrl+C until it has been taken.
  while (!events_.empty() && interrupts_ == 0) {
    const TermEvent& e = events_.front();
    switch (e.kind) {
      case TermEvent::Kind::kKey:
        if (shown_) machine.keyboard().Push(e.key);
        break;
      case TermEvent::Kind::kMouse: {
        if (!machine.keyboard().empty()) return;
        MouseReport report = e.mouse;
        report.row += screen_.top() - 1;  // the terminal's row in the viewport
        if (shown_) ApplyMouseReport(report, machine.screen(), machine.mouse());
        break;
      }
      case TermEvent::Kind::kInterrupt: Interrupt(); break;
    }
    events_.pop_front();
  }
}

void TerminalInput::Idle(pc98::Machine& machine) {
  // Whoever still waits once the terminal has gone waits for nothing.
  if (session_.gone()) {
    throw pc98::MachineFault(pc98::FaultKind::kInputExhausted, "the terminal has gone");
  }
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
  FinishSequence();
  Deliver(machine);
}

void TerminalInput::FinishSequence() {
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
}

void TerminalInput::TimePassed(pc98::Machine& machine) {
  if (session_.gone()) return;
  shown_ = screen_.Show(machine);
  while (Read(0)) {
  }
  Decode(false);
  // A lone ESC is a key here too: a screen that looks for it between its
  // own work (a long read's progress) sees it.
  FinishSequence();
  Deliver(machine);
}

}  // namespace term
