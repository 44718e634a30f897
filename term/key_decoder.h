#ifndef TERM_KEY_DECODER_H_
#define TERM_KEY_DECODER_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "pc98/keyboard.h"
#include "term/mouse_report.h"

namespace term {

// One thing the terminal sent: a PC-98 key press, a mouse report, or
// Ctrl+C, which asks the program to stop rather than being a key.
struct TermEvent {
  enum class Kind { kKey, kMouse, kInterrupt };
  Kind kind = Kind::kKey;
  pc98::KeyEvent key;
  MouseReport mouse;
  friend bool operator==(const TermEvent&, const TermEvent&) = default;
};

struct DecodedInput {
  std::vector<TermEvent> events;
  size_t consumed = 0;  // bytes taken; the rest waits for more input
};

// Turns the bytes a terminal sent into PC-98 key events and mouse reports
// (the table is in the README, section "Keys"); Ctrl+C (03h, a byte in raw
// mode) is kInterrupt. Text is UTF-8 and comes out
// as Shift-JIS, one key event per byte; characters Shift-JIS lacks are
// dropped, as are sequences of no PC-98 key. When the input ends inside
// what may still become a longer sequence (a lone ESC, half a UTF-8
// character), those bytes are left unconsumed unless `flush` is set: then
// a lone ESC is the ESC key and any other fragment is dropped.
DecodedInput DecodeInput(std::string_view in, bool flush);

}  // namespace term

#endif  // TERM_KEY_DECODER_H_
