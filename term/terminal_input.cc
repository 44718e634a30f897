#include "term/terminal_input.h"

#include "pc98/machine.h"
#include "term/mouse_report.h"

namespace term {

bool TerminalInput::Read(int timeoutMs) { return session_.Read(bytes_, timeoutMs); }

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
  if (session_.gone()) return;
  shown_ = screen_.Show(machine);
  while (Read(0)) {
  }
  Decode(false);
  Deliver(machine);
}

}  // namespace term
