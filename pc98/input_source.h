#ifndef PC98_INPUT_SOURCE_H_
#define PC98_INPUT_SOURCE_H_

namespace pc98 {

class Machine;

// Where keys and mouse events come from: a key script or a terminal.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // A program asked for a key and none is waiting. Deliver the next input
  // (Keyboard::Push, MouseDriver moves and buttons), or wait for some; a
  // scripted source with nothing left throws MachineFault(kInputExhausted).
  virtual void Idle(Machine& machine) = 0;
  // Time passed in a console wait: apply what fell due (mouse events).
  virtual void TimePassed(Machine& machine) { (void)machine; }
  // No input will ever come again (the terminal has gone). A program that
  // waits all the same is stopped as by an exhausted script; one that can
  // end by itself asks first.
  virtual bool Ended() const { return false; }
  // The person asked to stop (Ctrl+C at the terminal): true once for each
  // time. Input that came after it waits until it is taken.
  virtual bool TakeInterrupt() { return false; }
};

}  // namespace pc98

#endif  // PC98_INPUT_SOURCE_H_
