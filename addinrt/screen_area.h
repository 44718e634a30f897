#ifndef ADDINRT_SCREEN_AREA_H_
#define ADDINRT_SCREEN_AREA_H_

#include <cstdint>

namespace addinrt {

// A window's inner area: column and row of its top-left cell (from 1),
// height, width. Four bytes in this order wherever it is passed.
struct ScreenArea {
  uint8_t column = 1;
  uint8_t row = 1;
  uint8_t height = 0;
  uint8_t width = 0;
  friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

// The four list options, each 0 or 1, in this order.
struct ListOptions {
  uint8_t wrapAround = 1;
  uint8_t firstLetterSelect = 1;
  uint8_t pullDown = 0;
  uint8_t framed = 1;
  friend bool operator==(const ListOptions&, const ListOptions&) = default;
};

}  // namespace addinrt

#endif  // ADDINRT_SCREEN_AREA_H_
