#include "color/color_lists.h"

#include <array>
#include <string_view>

namespace color {
namespace {

constexpr uint16_t kBlink = 0x100, kReverse = 0x200;

constexpr std::array<std::string_view, 8> kColorNames{"BLACK  ", "BLUE   ", "GREEN  ", "CYAN   ",
                                                      "RED    ", "MAGENTA", "YELLOW ", "WHITE  "};
constexpr std::array<std::string_view, 4> kStyleNames{"", "REVERSE", "BLINK  ", "BLK-REV"};

}  // namespace

addinrt::ItemList ColorListItems() {
  addinrt::ItemList items(7);
  for (std::string_view colour : kColorNames) {
    items.Add(colour);
    for (int s = 1; s < 4; ++s) items.Add(kStyleNames[s]);
  }
  return items;
}

int ColorListIndex(uint16_t attribute) {
  int c = attribute & ~(kBlink | kReverse);
  if (c == 14 || c == 15) c -= 8;
  return 4 * c + ((attribute & kReverse) ? 1 : 0) + ((attribute & kBlink) ? 2 : 0);
}

uint16_t AttributeOfColorItem(int item) {
  int d = item / 4;
  if (d == 6 || d == 7) d += 8;
  int s = item % 4;
  return static_cast<uint16_t>(d + ((s == 1 || s == 3) ? kReverse : 0) + ((s == 2 || s == 3) ? kBlink : 0));
}

addinrt::ItemList GraphicsListItems() {
  addinrt::ItemList items(7);
  for (std::string_view colour : kColorNames) items.Add(colour);
  return items;
}

int GraphicsListIndex(uint16_t code) { return 7 - code; }

uint16_t GraphicsCodeOfItem(int item) { return static_cast<uint16_t>(7 - item); }

uint16_t FlipSwitch(uint16_t value) { return value == 0 ? 1 : 0; }

int OpeningItem(int index, int count) { return index >= 0 && index < count ? index : 0; }

}  // namespace color
