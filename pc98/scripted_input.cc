#include "pc98/scripted_input.h"

#include <chrono>
#include <thread>

#include "pc98/machine.h"

namespace pc98 {
namespace {

bool IsMouse(const ScriptEvent& e) {
  return e.kind == ScriptEvent::Kind::kMouseMove || e.kind == ScriptEvent::Kind::kMouseButton;
}

}  // namespace

ScriptedInput::ScriptedInput(std::vector<ScriptEvent> events) : events_(events.begin(), events.end()) {}

uint64_t ScriptedInput::DueTime() const { return lastTaken_ + events_.front().delayMs; }

void ScriptedInput::Start(Machine& machine) {
  if (started_) return;
  started_ = true;
  lastTaken_ = machine.clock().NowMs();
}

size_t ScriptedInput::GroupSize() const {
  size_t n = 1;
  while (n < events_.size() && events_[n].withPrevious) ++n;
  return n;
}

void ScriptedInput::Idle(Machine& machine) {
  Start(machine);
  Clock& clock = machine.clock();
  for (;;) {
    // A mouse step is answered by the program's next HostService call, and
    // the poll after that call would let a key win over the answer: the
    // program acts on it first, and the next step waits for its next poll.
    if (mouseTurnOwed_) {
      mouseTurnOwed_ = false;
      return;
    }
    if (events_.empty()) {
      if (exhaustedHook_) exhaustedHook_();
      throw MachineFault(FaultKind::kInputExhausted, "input script exhausted");
    }
    uint64_t due = DueTime();
    uint64_t now = clock.NowMs();
    if (now < due) {
      if (clock.isVirtual()) {
        clock.AdvanceTo(due);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(due - now));
      }
    }
    lastTaken_ = std::max(due, clock.NowMs());
    if (!TakeGroup(machine)) return;
  }
}

void ScriptedInput::TimePassed(Machine& machine) {
  Start(machine);
  const uint64_t now = machine.clock().NowMs();
  while (!events_.empty()) {
    size_t n = GroupSize();
    for (size_t i = 0; i < n; ++i) {
      if (!IsMouse(events_[i])) return;
    }
    uint64_t due = DueTime();
    if (due > now) return;
    // Taken when it fell due, so that later steps keep their spacing.
    lastTaken_ = due;
    TakeGroup(machine);
  }
}

bool ScriptedInput::TakeGroup(Machine& machine) {
  size_t n = GroupSize();
  bool onlyScreen = true;
  mouseTurnOwed_ = false;
  for (size_t i = 0; i < n; ++i) {
    ScriptEvent e = events_.front();
    events_.pop_front();
    switch (e.kind) {
      case ScriptEvent::Kind::kKey:
        machine.keyboard().Push(e.key);
        onlyScreen = false;
        break;
      case ScriptEvent::Kind::kMouseMove:
        machine.mouse().MoveTo(e.x, e.y);
        onlyScreen = false;
        mouseTurnOwed_ = true;
        break;
      case ScriptEvent::Kind::kMouseButton:
        machine.mouse().SetButton(e.button, e.down);
        onlyScreen = false;
        mouseTurnOwed_ = true;
        break;
      case ScriptEvent::Kind::kScreen:
        if (screenHook_) screenHook_();
        break;
    }
  }
  return onlyScreen;
}

}  // namespace pc98
