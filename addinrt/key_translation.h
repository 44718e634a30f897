#ifndef ADDINRT_KEY_TRANSLATION_H_
#define ADDINRT_KEY_TRANSLATION_H_

#include <cstdint>

#include "addinrt/key_table.h"

namespace addinrt {

// The KeyCode that calls the special-key hook.
constexpr uint16_t kSpecialKey = 0x8100;
// The character that GRPH alone turns into the special key.
constexpr uint16_t kSpecialKeyCharacter = 0x0081;

struct TranslatedKey {
  uint8_t ch = 0;        // the command character; 0 when the key gives none
  uint8_t scan = 0;      // the high byte of the key
  bool special = false;  // the special key: the caller runs its hook
};

// A KeyCode as one character of the command vocabulary: the PC-98 keys of
// the editing functions give their slots' characters, and BS, CR and ESC
// (also when the table gave them) follow their own slots' bindings.
TranslatedKey TranslateKey(uint16_t key, const KeyCodes& map);

// A key as read with its shift state: GRPH with the key that gives 81h, and
// neither SHIFT nor CTRL, is the special key; anything else stays as read.
uint16_t ResolveSpecialKey(uint16_t key, bool shift, bool ctrl, bool grph);

}  // namespace addinrt

#endif  // ADDINRT_KEY_TRANSLATION_H_
