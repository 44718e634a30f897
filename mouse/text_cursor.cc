#include "mouse/text_cursor.h"

namespace mouse {
namespace {

constexpr uint8_t kReverse = 0x04, kKeptBits = 0x1B, kColourBits = 0xE0;
constexpr uint8_t kYellow = 0xC0, kWhite = 0xE0, kCyan = 0xA0, kMagenta = 0x60, kBlue = 0x20;

}  // namespace

uint8_t CursorAttribute(uint8_t attr) {
  const uint8_t kept = static_cast<uint8_t>((attr & kKeptBits) | kReverse);
  if ((attr & kReverse) != 0) {
    const uint8_t colour = attr & kColourBits;
    if (colour == kYellow || colour == kWhite || colour == kCyan || colour == kMagenta) {
      return kept | kBlue;
    }
  }
  return kept | kYellow;
}

void TextCursor::Draw(pc98::Memory& memory, const MouseGeometry& g) {
  const pc98::FarPtr cell{g.attrSeg, mouseOffset};
  savedAttr = memory.Byte(cell);
  cursorOffset = mouseOffset;
  memory.SetByte(cell, CursorAttribute(savedAttr));
  cursorDrawn = true;
}

void TextCursor::Remove(pc98::Memory& memory, const MouseGeometry& g) {
  memory.SetByte({g.attrSeg, cursorOffset}, savedAttr);
  cursorDrawn = false;
}

}  // namespace mouse
