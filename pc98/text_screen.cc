#include "pc98/text_screen.h"

namespace pc98 {

uint8_t AttributeByte(uint16_t attributeWord) {
  uint8_t a = 0;
  if (attributeWord & 0x0001) a |= kAttrBlue;
  if (attributeWord & 0x0002) a |= kAttrGreen;
  if (attributeWord & 0x0004) a |= kAttrRed;
  if (attributeWord & 0x0100) a |= kAttrBlink;
  if (attributeWord & 0x0200) a |= kAttrReverse;
  if (attributeWord & 0x0400) a |= kAttrUnderline;
  if (attributeWord & 0x0800) a |= kAttrVLine;
  if (!(attributeWord & 0x8000)) a |= kAttrShown;
  return a;
}

DoubleCell SjisToCells(uint8_t lead, uint8_t trail) {
  int row = ((lead - (lead >= 0xE0 ? 0xC1 : 0x81)) << 1) + 0x21;
  int col;
  if (trail >= 0x9F) {
    ++row;
    col = trail - 0x7E;
  } else {
    col = trail - (trail >= 0x80 ? 0x20 : 0x1F);
  }
  // A malformed trail byte must not reach bit 7, which tells the halves
  // apart.
  uint16_t low = static_cast<uint8_t>(row - 0x20);
  uint16_t high = static_cast<uint16_t>((col & 0x7F) << 8);
  return {static_cast<uint16_t>(low | high), static_cast<uint16_t>(low | high | 0x8000)};
}

bool CellToSjis(uint16_t cell, uint8_t* lead, uint8_t* trail, bool* rightHalf) {
  uint8_t high = static_cast<uint8_t>(cell >> 8);
  if (high == 0) return false;
  int row = (cell & 0xFF) + 0x20;
  int col = high & 0x7F;
  // Only JIS rows that have a Shift-JIS lead byte (81h..9Fh, E0h..FCh).
  if (row < 0x21 || row > 0x98) return false;
  *lead = static_cast<uint8_t>(((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0));
  if (row & 1) {
    *trail = static_cast<uint8_t>(col + (col >= 0x60 ? 0x20 : 0x1F));
  } else {
    *trail = static_cast<uint8_t>(col + 0x7E);
  }
  *rightHalf = (high & 0x80) != 0;
  return true;
}

}  // namespace pc98
