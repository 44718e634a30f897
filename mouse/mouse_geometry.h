#ifndef MOUSE_MOUSE_GEOMETRY_H_
#define MOUSE_MOUSE_GEOMETRY_H_

#include <cstdint>

namespace mouse {

// Where the text planes lie and how the driver's pixels map onto cells.
struct MouseGeometry {
  uint16_t codeSeg;
  uint16_t attrSeg;
  uint16_t maxX;
  uint16_t maxY;
  uint16_t cellWidth;
  uint16_t cellHeight;
};

constexpr MouseGeometry kNormalGeometry{0xA000, 0xA200, 639, 399, 8, 16};
constexpr MouseGeometry kHiResGeometry{0xE000, 0xE200, 1119, 749, 14, 24};

constexpr int kBytesPerRow = 160;  // 80 cells of one word in each plane
constexpr uint16_t kLastTextRow = 30;

// The 0-based text cell under a pixel and its offset in either plane.
struct MouseCell {
  int col = 0;
  int row = 0;
  uint16_t offset = 0;
};

// The pixel rows below the last text row of the high-resolution screen
// still count as that row.
constexpr MouseCell CellUnder(const MouseGeometry& g, uint16_t x, uint16_t y) {
  int col = x / g.cellWidth;
  int row = y / g.cellHeight;
  if (row > kLastTextRow) row = kLastTextRow;
  return {col, row, static_cast<uint16_t>(col * 2 + row * kBytesPerRow)};
}

}  // namespace mouse

#endif  // MOUSE_MOUSE_GEOMETRY_H_
