#ifndef COLOR_COLOR_TABLE_COPY_H_
#define COLOR_COLOR_TABLE_COPY_H_

#include <array>
#include <cstdint>

#include "addinrt/color_table.h"

namespace color {

// The single words at the start of ColorTable, by byte offset.
namespace entry {
constexpr int kMessageFrame = 0, kMessageShadow = 2, kSettingMessage = 4, kDrawingMessage = 6, kPlottingMessage = 8,
              kLegendMessage = 10, kMergingMessage = 12, kParameter = 14, kComment = 16, kScale = 18, kMaskSwitch = 20,
              kGraphicsNotOffered = 22, kGauge1 = 24, kGauge2 = 26, kArrow = 28, kLine1 = 30, kLine2 = 32;
}  // namespace entry

// A ColorTable held outside host memory: the working copy and the stored
// schemes. Words are little-endian, as in the host.
class ColorTableCopy {
 public:
  using Bytes = std::array<uint8_t, addinrt::kColorTableSize>;

  ColorTableCopy() = default;
  explicit ColorTableCopy(const Bytes& bytes) : bytes_(bytes) {}

  const Bytes& bytes() const { return bytes_; }

  uint16_t word(int offset) const { return static_cast<uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8); }
  void set_word(int offset, uint16_t v) {
    bytes_[offset] = static_cast<uint8_t>(v);
    bytes_[offset + 1] = static_cast<uint8_t>(v >> 8);
  }
  addinrt::ColorSet set(int offset) const {
    addinrt::ColorSet c;
    for (int i = 0; i < 9; ++i) c.w[i] = word(offset + 2 * i);
    return c;
  }
  void set_set(int offset, const addinrt::ColorSet& c) {
    for (int i = 0; i < 9; ++i) set_word(offset + 2 * i, c.w[i]);
  }

  friend bool operator==(const ColorTableCopy&, const ColorTableCopy&) = default;

 private:
  Bytes bytes_{};
};

}  // namespace color

#endif  // COLOR_COLOR_TABLE_COPY_H_
