#ifndef ADDINRT_KEY_INPUT_H_
#define ADDINRT_KEY_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <functional>

#include "addinrt/host_link.h"
#include "addinrt/key_table.h"
#include "addinrt/key_translation.h"
#include "pc98/machine.h"

namespace addinrt {

// Requests for the console's cursor option word: bit 1 takes bits 0-1
// (bit 0: shown), bit 7 takes bits 6-7 (bit 6: the second cursor form).
constexpr uint16_t kCursorHidden = 0x02;
constexpr uint16_t kCursorHiddenSecondForm = 0xC2;
constexpr uint16_t kCursorShownSecondForm = 0xC3;

// What a waiting routine acts on after its HostService call.
struct WaitedKey {
  uint16_t key = 0;    // 0: nothing happened
  uint8_t ch = 0;      // the key translated through the key map
  bool shift = false;  // SHIFT with the key read, or a handler's double click
};

// The keyboard as the add-ins see it: the key map, polling and translating
// keys, the shift state, and the cursor turned off and on around a redraw
// through HostService.
class KeyInput {
 public:
  KeyInput(pc98::Machine& machine, HostLink& link);

  KeyCodes& keyMap() { return keyMap_; }
  const KeyCodes& keyMap() const { return keyMap_; }
  uint8_t Key(KeySlot slot) const { return keyMap_[slot]; }
  // The host's KeyTable into the key map.
  void LoadHostKeyTable();

  // Takes a key only when one is waiting; otherwise leaves all four as they
  // are, so `key` keeps what HostService put there.
  void PollKey(uint16_t& key, bool& shift, bool& ctrl, bool& grph);
  // TranslateKey over the key map; the special key turns the cursor off
  // and runs the special-key hook.
  TranslatedKey TranslateKey(uint16_t key);
  // After a waiting routine's HostService call: the key the call answered,
  // or the one typed since, translated.
  WaitedKey KeyAfterService();
  void SetSpecialKeyHook(std::function<void()> hook) { specialKeyHook_ = std::move(hook); }

  uint8_t GetShiftState();
  void FlushKeyboard();
  void CursorOff();
  void CursorOn();
  void SetCursorOptions(uint16_t request);

 private:
  pc98::Machine& machine_;
  HostLink& link_;
  KeyCodes keyMap_ = kBuiltInKeys;
  std::function<void()> specialKeyHook_ = [] {};
};

// One arm of a waiting routine's key chain: a slot of the key map and what
// its key does to the routine's part.
template <class Part>
struct KeyAction {
  KeySlot slot;
  void (Part::*act)();
};

// Runs the first action whose slot holds `ch`, in the table's order (a key
// the map gives two slots acts as the first); false when none does.
template <class Part, size_t N>
bool RunKeyAction(const KeyInput& keys, const KeyAction<Part> (&actions)[N], uint8_t ch, Part& part) {
  for (const KeyAction<Part>& a : actions) {
    if (ch == keys.Key(a.slot)) {
      (part.*a.act)();
      return true;
    }
  }
  return false;
}

}  // namespace addinrt

#endif  // ADDINRT_KEY_INPUT_H_
