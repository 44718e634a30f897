#ifndef PC98_SCRIPTED_INPUT_H_
#define PC98_SCRIPTED_INPUT_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "pc98/input_source.h"
#include "pc98/keyboard.h"

namespace pc98 {

// One step of a key script.
struct ScriptEvent {
  enum class Kind { kKey, kMouseMove, kMouseButton, kScreen };
  Kind kind = Kind::kKey;
  KeyEvent key;               // kKey
  int x = 0, y = 0;           // kMouseMove, in pixels
  int button = 0;             // kMouseButton: 0 left, 1 right
  bool down = false;          // kMouseButton
  uint32_t delayMs = 0;       // virtual time after the previous step was taken
  bool withPrevious = false;  // taken together with the previous step
  friend bool operator==(const ScriptEvent&, const ScriptEvent&) = default;
};

// Plays a script in virtual time. Steps are taken strictly in order. When a
// program finds no key waiting (Idle): the next step, if not yet due, makes
// the clock jump to its time; a key step puts its key into the buffer; a
// mouse step (with the steps chained to it by withPrevious) is applied to
// the driver; a screen step calls the screen hook and goes on. After a
// mouse step the next Idle takes nothing: it is the poll that follows the
// HostService call answering the mouse, where a key would win over that
// answer, so the program acts on the answer before the next step comes.
// In a console wait (TimePassed) mouse steps that fell due are applied; the
// walk stops at the first group that holds a key or a screen step. With
// nothing left, Idle throws MachineFault(kInputExhausted). The first Idle or
// TimePassed takes the clock's time then as the time the step before the
// first was taken.
class ScriptedInput : public InputSource {
 public:
  explicit ScriptedInput(std::vector<ScriptEvent> events);

  void Idle(Machine& machine) override;
  void TimePassed(Machine& machine) override;

  void SetScreenHook(std::function<void()> hook) { screenHook_ = std::move(hook); }
  // Called when a program waits and nothing is left, just before the
  // fault: the screen is then as the script left it.
  void SetExhaustedHook(std::function<void()> hook) { exhaustedHook_ = std::move(hook); }
  bool finished() const { return events_.empty(); }
  size_t remaining() const { return events_.size(); }

 private:
  uint64_t DueTime() const;
  void Start(Machine& machine);
  // The front step and the steps chained to it.
  size_t GroupSize() const;
  // Applies the front group; true when it held screen steps only.
  bool TakeGroup(Machine& machine);
  std::deque<ScriptEvent> events_;
  bool started_ = false;
  uint64_t lastTaken_ = 0;
  bool mouseTurnOwed_ = false;  // the next Idle is the turn after a mouse step
  std::function<void()> screenHook_;
  std::function<void()> exhaustedHook_;
};

}  // namespace pc98

#endif  // PC98_SCRIPTED_INPUT_H_
