#ifndef PC98_TEXT_SCREEN_H_
#define PC98_TEXT_SCREEN_H_

#include <cstdint>

#include "pc98/far_ptr.h"

namespace pc98 {

// Where text memory lies and how big a cell is. Both planes hold one word
// per cell, row after row; cell (col, row), 1-based, is at byte
// ((row - 1) * columns + (col - 1)) * 2 of each plane.
struct ScreenGeometry {
  uint16_t charSeg;
  uint16_t attrSeg;
  int columns;
  int lines;
  int cellWidth;   // dots
  int cellHeight;  // dots

  FarPtr CharCell(int col, int row) const {
    return {charSeg, static_cast<uint16_t>(((row - 1) * columns + (col - 1)) * 2)};
  }
  FarPtr AttrCell(int col, int row) const {
    return {attrSeg, static_cast<uint16_t>(((row - 1) * columns + (col - 1)) * 2)};
  }
  int pixelWidth() const { return columns * cellWidth; }
  int pixelHeight() const { return lines * cellHeight; }
};

constexpr ScreenGeometry kNormalScreen{0xA000, 0xA200, 80, 25, 8, 16};
constexpr ScreenGeometry kHiResScreen{0xE000, 0xE200, 80, 31, 14, 24};

// Attribute-byte bits.
constexpr uint8_t kAttrShown = 0x01, kAttrBlink = 0x02, kAttrReverse = 0x04, kAttrUnderline = 0x08, kAttrVLine = 0x10,
                  kAttrBlue = 0x20, kAttrRed = 0x40, kAttrGreen = 0x80;

// The console's conversion of a 16-bit attribute word into the attribute
// byte: bit 0 blue -> 20h, bit 1 green -> 80h, bit 2 red -> 40h, bit 8
// blink -> 02h, bit 9 reverse -> 04h, bit 10 underline -> 08h, bit 11
// vertical line -> 10h, bit 15 secret (clears 01h); the other bits count
// for nothing.
uint8_t AttributeByte(uint16_t attributeWord);

// The double-cell form of a Shift-JIS character in the character plane:
// the left cell holds (JIS first byte - 20h) in the low byte and the JIS
// second byte in the high byte; the right cell the same with bit 7 of the
// high byte set. Single-byte characters are their code with high byte 0.
struct DoubleCell {
  uint16_t left;
  uint16_t right;
};
DoubleCell SjisToCells(uint8_t lead, uint8_t trail);
// The Shift-JIS pair of a left or right cell word; false for a single-byte
// cell.
bool CellToSjis(uint16_t cell, uint8_t* lead, uint8_t* trail, bool* rightHalf);

}  // namespace pc98

#endif  // PC98_TEXT_SCREEN_H_
