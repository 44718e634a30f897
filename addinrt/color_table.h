#ifndef ADDINRT_COLOR_TABLE_H_
#define ADDINRT_COLOR_TABLE_H_

#include <array>
#include <cstdint>

#include "addinrt/memory_view.h"

namespace addinrt {

// Nine attribute words for one kind of window.
struct ColorSet {
  enum Word {
    kFrame = 0,
    kUpperTitle,
    kLowerTitle,
    kBackGround,
    kSelectBar,
    kMarkedEntry,
    kMarkedBar,
    kFirstLetter,
    kShadow
  };
  std::array<uint16_t, 9> w{};
  uint16_t operator[](int i) const { return w[i]; }
  uint16_t& operator[](int i) { return w[i]; }
  friend bool operator==(const ColorSet&, const ColorSet&) = default;
};

// The built-in next-window colours of the runtime.
constexpr ColorSet kBuiltInColors{{0x0003, 0x0203, 0x0003, 0x000F, 0x020E, 0x020E, 0x020E, 0x000F, 0}};

// Offsets of the ColorSets in ColorTable.
namespace color_offset {
constexpr int kMainMenu = 34, kMenuA = 52, kMenuB = 70, kLegendMenu = 88, kSettingA = 106, kSettingB = 124,
              kDirectory = 142, kInput = 160, kVerifyYesNo = 178, kVerify = 196, kFileSelect = 214, kFileWindow = 232,
              kError = 250;
}  // namespace color_offset

constexpr int kColorTableSize = 268;

// The host's 268-byte ColorTable: 17 single words, then 13 ColorSets.
class ColorTableView : public MemoryView {
 public:
  using MemoryView::MemoryView;
  uint16_t word(int byteOffset) const { return U16(byteOffset); }
  void set_word(int byteOffset, uint16_t v) const { SetU16(byteOffset, v); }
  ColorSet set(int byteOffset) const {
    ColorSet c;
    for (int i = 0; i < 9; ++i) c.w[i] = U16(byteOffset + 2 * i);
    return c;
  }
  void set_set(int byteOffset, const ColorSet& c) const {
    for (int i = 0; i < 9; ++i) SetU16(byteOffset + 2 * i, c.w[i]);
  }
  std::array<uint8_t, kColorTableSize> bytes() const {
    std::array<uint8_t, kColorTableSize> b{};
    for (int i = 0; i < kColorTableSize; ++i) b[i] = U8(i);
    return b;
  }
  void set_bytes(const std::array<uint8_t, kColorTableSize>& b) const {
    for (int i = 0; i < kColorTableSize; ++i) SetU8(i, b[i]);
  }
};

}  // namespace addinrt

#endif  // ADDINRT_COLOR_TABLE_H_
