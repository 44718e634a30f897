#ifndef ADDINRT_KEY_TABLE_H_
#define ADDINRT_KEY_TABLE_H_

#include <array>
#include <cstdint>

#include "addinrt/memory_view.h"

namespace addinrt {

// Slots of the key map and of the host's KeyTable.
enum KeySlot : int {
  kCloseWindow = 0,
  kBackSpace,
  kSelectMenu,
  kMoveUp,
  kMoveDown,
  kMoveLeft,
  kMoveRight,
  kHomePosition,
  kFinalPosition,
  kRollUp,
  kRollDown,
  kDelete,
};
constexpr int kKeySlotCount = 12;

using KeyCodes = std::array<uint8_t, kKeySlotCount>;

// The built-in binding.
constexpr KeyCodes kBuiltInKeys{0x1B, 0x08, 0x0D, 0x05, 0x18, 0x13, 0x04, 0x01, 0x06, 0x12, 0x03, 0x07};

// The host's 12-byte KeyTable.
class KeyTableView : public MemoryView {
 public:
  using MemoryView::MemoryView;
  uint8_t slot(int s) const { return U8(s); }
  void set_slot(int s, uint8_t code) const { SetU8(s, code); }
  KeyCodes codes() const {
    KeyCodes k{};
    for (int i = 0; i < kKeySlotCount; ++i) k[i] = slot(i);
    return k;
  }
  void set_codes(const KeyCodes& k) const {
    for (int i = 0; i < kKeySlotCount; ++i) set_slot(i, k[i]);
  }
};

}  // namespace addinrt

#endif  // ADDINRT_KEY_TABLE_H_
