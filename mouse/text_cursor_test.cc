#include "mouse/text_cursor.h"

#include <gtest/gtest.h>

#include "mouse/mouse_geometry.h"

namespace mouse {
namespace {

TEST(CursorAttributeTest, ReversedCellThatDiffersFromWhatWasThere) {
  struct Case {
    uint8_t attr, cursor;
  };
  const Case cases[] = {
      {0xE1, 0xC5},                              // white: yellow reversed
      {0xE5, 0x25},                              // white reversed: blue
      {0x85, 0xC5},                              // green reversed: yellow
      {0x1F, 0xDF},                              // blink, underline, vertical line kept
      {0xC5, 0x25}, {0xA5, 0x25}, {0x65, 0x25},  // yellow, cyan, magenta reversed
      {0x45, 0xC5}, {0x25, 0xC5}, {0x05, 0xC5},  // red, blue, black reversed
      {0x00, 0xC4}, {0xC1, 0xC5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CursorAttribute(c.attr), c.cursor) << std::hex << int{c.attr};
  }
}

TEST(MouseCellTest, PixelsToCellsWithTheLastRowClip) {
  struct Case {
    const MouseGeometry* g;
    uint16_t x, y;
    int col, row;
  };
  const Case cases[] = {
      {&kNormalGeometry, 0, 0, 0, 0},       {&kNormalGeometry, 7, 15, 0, 0},  {&kNormalGeometry, 8, 16, 1, 1},
      {&kNormalGeometry, 639, 399, 79, 24}, {&kHiResGeometry, 13, 23, 0, 0},  {&kHiResGeometry, 14, 24, 1, 1},
      {&kHiResGeometry, 1119, 743, 79, 30}, {&kHiResGeometry, 0, 744, 0, 30}, {&kHiResGeometry, 1119, 749, 79, 30},
  };
  for (const Case& c : cases) {
    MouseCell cell = CellUnder(*c.g, c.x, c.y);
    EXPECT_EQ(cell.col, c.col) << c.x << "," << c.y;
    EXPECT_EQ(cell.row, c.row) << c.x << "," << c.y;
    EXPECT_EQ(cell.offset, c.col * 2 + c.row * 160);
  }
}

TEST(TextCursorTest, RemovalPutsBackTheSavedAttributeOverAnyNewOne) {
  pc98::Memory memory;
  TextCursor cursor;
  cursor.mouseOffset = 2 * 160 + 10;
  const pc98::FarPtr cell{kNormalGeometry.attrSeg, cursor.mouseOffset};
  memory.SetByte(cell, 0xE1);
  cursor.Draw(memory, kNormalGeometry);
  EXPECT_TRUE(cursor.cursorDrawn);
  EXPECT_EQ(memory.Byte(cell), 0xC5);
  memory.SetByte(cell, 0x41);
  cursor.Remove(memory, kNormalGeometry);
  EXPECT_FALSE(cursor.cursorDrawn);
  EXPECT_EQ(memory.Byte(cell), 0xE1);
}

}  // namespace
}  // namespace mouse
