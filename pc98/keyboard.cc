#include "pc98/keyboard.h"

#include "pc98/fault.h"

namespace pc98 {

void Keyboard::Push(KeyEvent key) {
  bytes_.push_back({key.ch, true, key.shift});
  if (key.ch == 0) bytes_.push_back({key.ext, false, key.shift});
}

bool Keyboard::KeyAvailable() {
  if (bytes_.empty() && idle_) idle_();
  return !bytes_.empty();
}

uint8_t Keyboard::ReadByte() {
  while (bytes_.empty()) {
    if (!idle_) throw MachineFault(FaultKind::kInputExhausted, "input script exhausted");
    idle_();
  }
  Byte b = bytes_.front();
  bytes_.pop_front();
  if (b.first) shift_ = b.shift;
  return b.value;
}

void Keyboard::Flush() { bytes_.clear(); }

}  // namespace pc98
