#include "pc98/sjis.h"

#include <gtest/gtest.h>

#include "pc98/text_screen.h"
#include "util/shift_jis.h"

namespace pc98 {
namespace {

TEST(SjisTest, TextGoesBothWaysThroughTheCodePage) {
  EXPECT_EQ(util::Utf8ToCp932("実    行 ～ ①"), "\x8E\xC0    \x8D\x73 \x81\x60 \x87\x40");
  EXPECT_EQ(SjisToUtf8("\x8E\xC0    \x8D\x73 \x81\x60 \x87\x40"), "実    行 ～ ①");
  EXPECT_EQ(SjisToUtf8("\xBD\xB9-\xD9\xA5"), "ｽｹ-ﾙ･");
  EXPECT_EQ(util::Utf8ToCp932("a€b"), "a?b");
}

TEST(SjisTest, BytesCp932LacksUseThePc98Table) {
  // The plot marks written as raw bytes, a frame piece, a lead byte at the
  // end, and control bytes, which are kept.
  EXPECT_EQ(SjisToUtf8("c:\x86\xA5 f:\x86\xA3 "), "c:┃ f:━ ");
  EXPECT_EQ(SjisToUtf8("\x98\x20\x99"), "┌ ┐");
  EXPECT_EQ(SjisToUtf8("A\x95"), "A─");
  EXPECT_EQ(SjisToUtf8("\x1B\r\n\x1C"), "\x1B\r\n\x1C");
}

TEST(TextCellTest, SjisPairsAndTheDoubleCellForm) {
  struct Case {
    uint8_t lead, trail;
    uint16_t left;
  };
  const Case cases[] = {
      {0x81, 0x40, 0x2101},  // JIS 2121, ideographic space
      {0x82, 0x9F, 0x2104},  // JIS 2421
      {0x8E, 0xC0, 0x421C},  // JIS 3C42
      {0x9F, 0xFC, 0x7E3E},  // JIS 5E7E, last pair of lead 9Fh
      {0xE0, 0x40, 0x213F},  // JIS 5F21
      {0x86, 0xA3, 0x250C},  // JIS 2C25
      {0xFC, 0x4B, 0x2C77},
  };
  for (const Case& c : cases) {
    DoubleCell cells = SjisToCells(c.lead, c.trail);
    EXPECT_EQ(cells.left, c.left) << std::hex << int{c.lead} << int{c.trail};
    EXPECT_EQ(cells.right, c.left | 0x8000);
  }

  // Every pair comes back from both of its cells.
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!util::IsCp932LeadByte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      DoubleCell cells = SjisToCells(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
      for (uint16_t cell : {cells.left, cells.right}) {
        uint8_t l = 0, t = 0;
        bool right = false;
        ASSERT_TRUE(CellToSjis(cell, &l, &t, &right)) << std::hex << lead << " " << trail;
        ASSERT_EQ(l, lead);
        ASSERT_EQ(t, trail);
        ASSERT_EQ(right, cell == cells.right);
      }
    }
  }

  uint8_t l, t;
  bool right;
  EXPECT_FALSE(CellToSjis(0x0041, &l, &t, &right));  // a single-byte cell
  EXPECT_FALSE(CellToSjis(0x2100, &l, &t, &right));  // no lead byte for that row
  EXPECT_FALSE(CellToSjis(0x2179, &l, &t, &right));
  // A malformed trail byte still gives two halves told apart by bit 7.
  DoubleCell odd = SjisToCells(0x88, 0x0D);
  EXPECT_EQ(odd.left & 0x8000, 0);
  EXPECT_NE(odd.left >> 8, 0);
  EXPECT_EQ(odd.right, odd.left | 0x8000);
}

}  // namespace
}  // namespace pc98
