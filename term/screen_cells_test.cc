#include "term/screen_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "pc98/clock.h"
#include "pc98/console.h"

namespace term {
namespace {

using namespace std::string_view_literals;

class ScreenCellsTest : public ::testing::Test {
 protected:
  void At(int col, int row, uint16_t attr, std::string_view sjis) {
    console.GotoXY(col, row);
    console.SetAttribute(attr);
    console.Write(sjis);
  }
  const ScreenCell& Cell(int col, int row) const { return cells[static_cast<size_t>((row - 1) * 80 + col - 1)]; }
  void Read(ScreenMode mode = {}) { cells = ReadScreenCells(memory, pc98::kNormalScreen, mode); }

  pc98::Memory memory;
  pc98::Clock clock{true};
  pc98::Console console{memory, clock, false};
  std::vector<ScreenCell> cells;
};

TEST_F(ScreenCellsTest, ColoursAndAttributesComeFromTheAttributeByte) {
  console.ClearScreen();
  At(1, 1, 0x0001, "b");  // blue
  At(2, 1, 0x0004, "r");  // red
  At(3, 1, 0x0006, "y");  // red + green
  At(4, 1, 0x0207, "R");  // white reversed
  At(5, 1, 0x0102, "B");  // green blinking
  At(6, 1, 0x0405, "U");  // magenta underlined
  At(7, 1, 0x8007, "s");  // secret
  At(8, 1, 0x0807, " ");  // vertical line in a blank cell
  At(9, 1, 0x0807, "v");  // ... and under a character, which wins
  Read();
  struct Case {
    int col;
    std::string glyph;
    CellStyle style;
  } cases[] = {
      {1, "b", {kBlue}},
      {2, "r", {kRed}},
      {3, "y", {kYellow}},
      {4, "R", {kWhite, true}},
      {5, "B", {kGreen, false, true}},
      {6, "U", {kMagenta, false, false, true}},
      {7, " ", {}},
      {8, "▏", {kWhite}},
      {9, "v", {kWhite}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cell(c.col, 1).glyph, c.glyph) << c.col;
    EXPECT_EQ(Cell(c.col, 1).style, c.style) << c.col;
  }
}

TEST_F(ScreenCellsTest, DoubleWidthCharactersSpanTwoCellsAndControlsNeverShow) {
  console.ClearScreen();
  At(1, 2, 0x0003,
     "\x8E\xC0"
     "A");  // 実 A in cyan
  At(1, 3, 0x0007, "\x8E\xC0\x8E\xC0");
  At(2, 3, 0x0007, "x");                         // right half of the first overwritten
  At(1, 4, 0x0007, "\x86\xA3\x85\x60\x86\x52");  // PC-98 codes CP932 lacks
  console.SetKanji(false);
  At(1, 5, 0x0007, "\x07\x1B\x98\x95\x1E\xB1\x7F"sv);  // bell, ESC, graphics, arrow, kana, DEL
  Read();
  EXPECT_EQ(Cell(1, 2), (ScreenCell{"実", 2, {kCyan}}));
  EXPECT_EQ(Cell(2, 2), (ScreenCell{"", 0, {kCyan}}));
  EXPECT_EQ(Cell(3, 2).glyph, "A");
  EXPECT_EQ(Cell(1, 3).glyph, " ");  // a lone left half
  EXPECT_EQ(Cell(2, 3).glyph, "x");
  EXPECT_EQ(Cell(3, 3).span, 2);
  // The NEC codes of one column: the glyph, then the machine's fill (the
  // line it carries on, or a blank), each a cell.
  std::string row4;
  for (int col = 1; col <= 6; ++col) {
    EXPECT_EQ(Cell(col, 4).span, 1) << col;
    row4 += Cell(col, 4).glyph;
  }
  EXPECT_EQ(row4, "━━A ┏━");
  std::string row5;
  for (int col = 1; col <= 6; ++col) row5 += Cell(col, 5).glyph;
  EXPECT_EQ(row5, " ┌─↑ｱ ");  // the bell rang instead of printing; ESC and DEL are blanks
  for (const ScreenCell& c : cells) {
    for (unsigned char b : c.glyph) ASSERT_GE(b, 0x20) << "control byte in a glyph";
  }
}

TEST_F(ScreenCellsTest, TextModeDecidesTheRowsShown) {
  console.ClearScreen();
  for (int row = 1; row <= 25; ++row) At(1, row, 0x0007, "x");
  Read({20, false});
  EXPECT_EQ(Cell(1, 20).glyph, "x");
  EXPECT_EQ(Cell(1, 21).glyph, " ");
  Read({25, true});
  EXPECT_EQ(Cell(1, 24).glyph, "x");
  std::string keys;
  for (int col = 1; col <= 80; ++col) keys += Cell(col, 25).glyph;
  EXPECT_EQ(keys.substr(0, 14), "  f1     f2   ");
  EXPECT_TRUE(Cell(2, 25).style.reverse);
  EXPECT_NE(keys.find("f10"), std::string::npos);
}

}  // namespace
}  // namespace term
