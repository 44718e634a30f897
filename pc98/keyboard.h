#ifndef PC98_KEYBOARD_H_
#define PC98_KEYBOARD_H_

#include <cstdint>
#include <deque>
#include <functional>

namespace pc98 {

// Shift-state bits of the keyboard BIOS (int 18h function 02h).
constexpr uint8_t kShiftBit = 0x01;
constexpr uint8_t kGrphBit = 0x08;
constexpr uint8_t kCtrlBit = 0x10;

// One key press: a character byte, or 0 and the extended code.
struct KeyEvent {
  uint8_t ch = 0;
  uint8_t ext = 0;
  uint8_t shift = 0;  // the shift-state byte while the key went down
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// Extended codes of the PC-98 keys the add-ins know.
namespace ext {
constexpr uint8_t kRollUp = 0x36, kRollDown = 0x37, kInsert = 0x38, kDelete = 0x39, kUp = 0x3A, kLeft = 0x3B,
                  kRight = 0x3C, kDown = 0x3D, kHomeClr = 0x3E, kShiftHome = 0xAE, kF1 = 0x62;  // F1..F10: 62h..6Bh
}  // namespace ext

// The BIOS key buffer and the console's key-available / read-key.
class Keyboard {
 public:
  void Push(KeyEvent key);
  // The console's key-available test. An empty buffer first runs the idle
  // hook (the input source), once.
  bool KeyAvailable();
  // The console's read-key: the character byte, and for 0 the extended code
  // on the next read. Waits (through the idle hook) while nothing is there.
  uint8_t ReadByte();
  // int 18h function 02h: the shift state of the last key read.
  uint8_t ShiftState() const { return shift_; }
  // int 21h 0Ch with AL = 0.
  void Flush();
  bool empty() const { return bytes_.empty(); }
  size_t pending() const { return bytes_.size(); }

  void SetIdleHook(std::function<void()> hook) { idle_ = std::move(hook); }

 private:
  struct Byte {
    uint8_t value;
    bool first;  // the first byte of a key
    uint8_t shift;
    friend bool operator==(const Byte&, const Byte&) = default;
  };

 public:
  // The buffer and the shift state (a machine's restore point).
  struct State {
    std::deque<Byte> bytes;
    uint8_t shift;
    friend bool operator==(const State&, const State&) = default;
  };
  State Save() const { return {bytes_, shift_}; }
  void Restore(const State& s) {
    bytes_ = s.bytes;
    shift_ = s.shift;
  }

 private:
  std::deque<Byte> bytes_;
  uint8_t shift_ = 0;
  std::function<void()> idle_;
};

}  // namespace pc98

#endif  // PC98_KEYBOARD_H_
