#ifndef TERM_TERMINAL_INPUT_H_
#define TERM_TERMINAL_INPUT_H_

#include <deque>
#include <string>

#include "pc98/input_source.h"
#include "term/idle_wait.h"
#include "term/key_decoder.h"
#include "term/terminal_screen.h"
#include "term/terminal_session.h"

namespace term {

// The machine's keyboard, mouse and screen in a real terminal. When a
// program finds no key waiting, the screen is brought up to date and the
// terminal is waited on for a few milliseconds (no busy loop), longer
// after a spell with nothing happening (IdleWait); keys go
// into the keyboard buffer, mouse reports to the mouse driver (in the
// screen's rows, wherever its viewport stands). A lone ESC is taken as the
// ESC key when nothing follows it within a moment. While the terminal is
// too small to show the screen, keys and the mouse are dropped. Once
// the terminal has gone (a hang-up) the wait that noticed it comes back
// with nothing and the next one stops the program waiting.
//
// Ctrl+C is no key: it is handed over as an interrupt, the keys after it
// waiting until it is taken, to whoever asks (the interactive host asks
// at every wait). Without one, Ctrl+C ends kxhost as SIGINT does.
class TerminalInput : public pc98::InputSource {
 public:
  explicit TerminalInput(TerminalSession& session) : session_(session), screen_(session) {}

  void Idle(pc98::Machine& machine) override;
  void TimePassed(pc98::Machine& machine) override;
  bool Ended() const override { return session_.gone(); }
  bool TakeInterrupt() override;

  // Whether someone takes Ctrl+C (TakeInterrupt); else it is SIGINT.
  void SetInterruptsTaken(bool taken) { interruptsTaken_ = taken; }
  // Ctrl+C came while something else read the terminal (the graph).
  void Interrupt();

  // Something else drew over the terminal (the graph): the machine's
  // screen is drawn whole at the next look.
  void ScreenLost() { screen_.Invalidate(); }
  void SetHelp(const host::HelpBoard* help) { screen_.SetHelp(help); }

  // How long a lone ESC waits for the rest of a sequence.
  static constexpr int kEscapeWaitMs = 25;

 private:
  // Reads what the terminal sent within `timeoutMs`; false when nothing came.
  bool Read(int timeoutMs);
  void Decode(bool flush);
  // The rest of a begun escape sequence, or the lone ESC it was.
  void FinishSequence();
  void Deliver(pc98::Machine& machine);

  TerminalSession& session_;
  TerminalScreen screen_;
  IdleWait idleWait_;
  bool heard_ = false;            // the last wait brought input
  std::string bytes_;             // not decoded yet (the start of a sequence)
  std::deque<TermEvent> events_;  // decoded, not delivered yet
  bool shown_ = true;             // the terminal is large enough
  bool interruptsTaken_ = false;
  int interrupts_ = 0;  // Ctrl+Cs not taken yet
};

}  // namespace term

#endif  // TERM_TERMINAL_INPUT_H_
