#include "addinrt/key_translation.h"

#include "pc98/keyboard.h"

namespace addinrt {

namespace {
constexpr uint8_t kBackSpaceChar = 0x08, kReturnChar = 0x0D, kEscapeChar = 0x1B;
}  // namespace

TranslatedKey TranslateKey(uint16_t key, const KeyCodes& map) {
  TranslatedKey t;
  t.scan = static_cast<uint8_t>(key >> 8);
  t.ch = static_cast<uint8_t>(key);
  if (t.ch == 0) {
    switch (t.scan) {
      case pc98::ext::kUp: t.ch = map[kMoveUp]; break;
      case pc98::ext::kDown: t.ch = map[kMoveDown]; break;
      case pc98::ext::kLeft: t.ch = map[kMoveLeft]; break;
      case pc98::ext::kRight: t.ch = map[kMoveRight]; break;
      case pc98::ext::kRollUp: t.ch = map[kRollUp]; break;
      case pc98::ext::kRollDown: t.ch = map[kRollDown]; break;
      case pc98::ext::kHomeClr: t.ch = map[kHomePosition]; break;
      case pc98::ext::kShiftHome: t.ch = map[kFinalPosition]; break;
      case pc98::ext::kDelete: t.ch = map[kDelete]; break;
      case kSpecialKey >> 8: t.special = true; break;
      default: break;
    }
  }
  // Also for what the table gave: a binding to BS, CR or ESC follows
  // those keys' own bindings.
  if (t.ch == kBackSpaceChar) t.ch = map[kBackSpace];
  if (t.ch == kReturnChar) t.ch = map[kSelectMenu];
  if (t.ch == kEscapeChar) t.ch = map[kCloseWindow];
  return t;
}

uint16_t ResolveSpecialKey(uint16_t key, bool shift, bool ctrl, bool grph) {
  return grph && !shift && !ctrl && key == kSpecialKeyCharacter ? kSpecialKey : key;
}

}  // namespace addinrt
