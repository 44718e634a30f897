#ifndef TERM_IDLE_WAIT_H_
#define TERM_IDLE_WAIT_H_

namespace term {

// How long a program that finds no key waits on the terminal. Short while
// things happen; once nothing has come in and nothing has been drawn for a
// while, longer, so a host left waiting for a key costs next to nothing.
// A key still ends any wait at once.
class IdleWait {
 public:
  static constexpr int kBusyMs = 10;
  static constexpr int kQuietMs = 100;
  static constexpr int kQuietAfter = 100;  // waits with nothing happening

  // The wait for the next turn; `activity` when the last one brought input
  // or a change of the screen.
  int Next(bool activity) {
    quiet_ = activity ? 0 : quiet_ + 1;
    return quiet_ < kQuietAfter ? kBusyMs : kQuietMs;
  }

 private:
  int quiet_ = 0;
};

}  // namespace term

#endif  // TERM_IDLE_WAIT_H_
