#include "pc98/console.h"

#include <gtest/gtest.h>

#include "pc98/clock.h"
#include "pc98/memory.h"

namespace pc98 {
namespace {

TEST(AttributeByteTest, ConvertsTheColourWord) {
  struct Case {
    uint16_t word;
    uint8_t byte;
  };
  const Case cases[] = {
      {0x0000, 0x01},                  // black, shown
      {0x000F, 0xE1},                  // white
      {0x0007, 0xE1},                  // white too: bit 3 is ignored
      {0x0203, 0xA5},                  // cyan reversed
      {0x020E, 0xC5},                  // yellow reversed
      {0x0001, 0x21},                  // blue
      {0x0002, 0x81},                  // green
      {0x0004, 0x41},                  // red
      {0x0100, 0x03},                  // blink
      {0x0400, 0x09},                  // underline
      {0x0800, 0x11},                  // vertical line
      {0x8000, 0x00},                  // secret
      {0x800F, 0xE0}, {0x70F0, 0x01},  // bits 4-7 and 12-14 count for nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AttributeByte(c.word), c.byte) << std::hex << c.word;
  }
}

class ConsoleTest : public ::testing::Test {
 protected:
  uint16_t Char(int col, int row) const { return memory.Word(console.geometry().CharCell(col, row)); }
  uint16_t Attr(int col, int row) const { return memory.Word(console.geometry().AttrCell(col, row)); }

  Memory memory;
  Clock clock{true};
  Console console{memory, clock, false};
};

TEST_F(ConsoleTest, KanjiSwitchPairsTheCodePagesLeadBytesOnly) {
  // 81h-9Fh and E0h-FCh start a pair; FDh-FFh do not, although the line
  // editor counts them as lead bytes.
  const struct {
    uint8_t byte;
    bool pair;
  } cases[] = {{0x80, false}, {0x81, true}, {0x9F, true},  {0xA0, false}, {0xDF, false},
               {0xE0, true},  {0xFC, true}, {0xFD, false}, {0xFE, false}, {0xFF, false}};
  for (const auto& c : cases) {
    console.GotoXY(1, 1);
    console.Write(std::string{static_cast<char>(c.byte), '\x41'});
    EXPECT_EQ(console.cursorColumn(), 3) << std::hex << int{c.byte};
    EXPECT_EQ((Char(1, 1) >> 8) != 0, c.pair) << std::hex << int{c.byte};
    EXPECT_EQ(Char(2, 1) == 0x0041, !c.pair) << std::hex << int{c.byte};
  }
}

TEST_F(ConsoleTest, KanjiSwitchDecidesHowAPairIsWritten) {
  // "実" is 8EC0h, JIS 3C42h.
  const std::string text =
      "\x8E\xC0"
      "A";
  memory.Fill(FarPtr{0xA200, 0}, 8, 0xFF);  // the high bytes must be cleared

  console.SetAttribute(0x0203);
  console.GotoXY(1, 1);
  console.Write(text);
  EXPECT_EQ(Char(1, 1), 0x421C);
  EXPECT_EQ(Char(2, 1), 0xC21C);
  EXPECT_EQ(Char(3, 1), 0x0041);
  for (int col = 1; col <= 3; ++col) EXPECT_EQ(Attr(col, 1), 0x00A5) << col;
  EXPECT_EQ(console.cursorColumn(), 4);

  console.SetKanji(false);
  console.GotoXY(1, 2);
  console.Write(text);
  EXPECT_EQ(Char(1, 2), 0x008E);
  EXPECT_EQ(Char(2, 2), 0x00C0);
  EXPECT_EQ(Char(3, 2), 0x0041);

  // A lead byte with nothing after it is a single cell.
  console.SetKanji(true);
  console.GotoXY(1, 3);
  console.Write("A\x95");
  EXPECT_EQ(Char(2, 3), 0x0095);
  EXPECT_EQ(console.cursorColumn(), 3);
}

TEST_F(ConsoleTest, BellRingsAndOtherControlsAreCharacters) {
  console.GotoXY(5, 5);
  console.Write("\x07");
  EXPECT_EQ(console.bells(), 1);
  EXPECT_EQ(console.cursorColumn(), 5);
  EXPECT_EQ(Char(5, 5), 0);
  EXPECT_EQ(console.writes(), 0u);

  console.Write("\x1C\x0D\x0A\x1B");
  EXPECT_EQ(Char(5, 5), 0x001C);
  EXPECT_EQ(Char(6, 5), 0x000D);
  EXPECT_EQ(Char(7, 5), 0x000A);
  EXPECT_EQ(Char(8, 5), 0x001B);
  EXPECT_EQ(console.cursorRow(), 5);
  EXPECT_EQ(console.writes(), 4u);
}

TEST_F(ConsoleTest, CursorWrapsButGlyphWritesNeverScroll) {
  console.GotoXY(1, 1);
  console.Write("top");
  // A pair that does not fit in the row starts the next one.
  console.GotoXY(80, 1);
  console.Write("\x8E\xC0");
  EXPECT_EQ(Char(80, 1), 0);
  EXPECT_EQ(Char(1, 2), 0x421C);
  EXPECT_EQ(Char(2, 2), 0xC21C);

  console.GotoXY(80, 25);
  console.Write("AB");
  EXPECT_EQ(Char(80, 25), 'A');
  EXPECT_EQ(Char(1, 25), 'B');
  EXPECT_EQ(console.cursorColumn(), 2);
  EXPECT_EQ(console.cursorRow(), 25);
  EXPECT_EQ(Char(1, 1), 't');

  console.GotoXY(0, 99);
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_EQ(console.cursorRow(), 25);
  console.GotoXY(200, -3);
  EXPECT_EQ(console.cursorColumn(), 80);
  EXPECT_EQ(console.cursorRow(), 1);
}

TEST_F(ConsoleTest, NewLineScrollsOnlyAtTheLastRow) {
  console.GotoXY(3, 2);
  console.Write("two");
  console.GotoXY(1, 25);
  console.Write("last");
  console.GotoXY(7, 10);
  console.NewLine();
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_EQ(console.cursorRow(), 11);
  EXPECT_EQ(Char(3, 2), 't');

  console.SetAttribute(0x0004);
  console.GotoXY(9, 25);
  console.NewLine();
  EXPECT_EQ(console.cursorRow(), 25);
  EXPECT_EQ(Char(3, 1), 't');
  EXPECT_EQ(Attr(3, 1), 0x00E1);
  EXPECT_EQ(Char(1, 24), 'l');
  for (int col = 1; col <= 80; ++col) {
    ASSERT_EQ(Char(col, 25), 0x0020) << col;
    ASSERT_EQ(Attr(col, 25), 0x0041) << col;
  }
}

TEST(ConsoleScreenTest, ClearScreenFillsTheScreenOfTheHardware) {
  Memory memory;
  Clock clock{true};
  Console console{memory, clock, true};
  EXPECT_EQ(console.geometry().charSeg, 0xE000);
  EXPECT_EQ(console.geometry().lines, 31);
  console.SetAttribute(0x000F);
  console.GotoXY(40, 20);
  console.ClearScreen();
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_EQ(console.cursorRow(), 1);
  const ScreenGeometry& g = console.geometry();
  for (int row : {1, 31}) {
    for (int col : {1, 80}) {
      EXPECT_EQ(memory.Word(g.CharCell(col, row)), 0x0020);
      EXPECT_EQ(memory.Word(g.AttrCell(col, row)), 0x00E1);
    }
  }
  // Nothing lands past the last cell or on the normal screen's planes.
  EXPECT_EQ(memory.Word(g.CharCell(1, 32)), 0);
  EXPECT_EQ(memory.Word(FarPtr{0xA000, 0}), 0);

  console.GotoXY(5, 31);
  console.NewLine();
  EXPECT_EQ(console.cursorRow(), 31);
}

TEST_F(ConsoleTest, CursorOptionsChangeGroupByGroup) {
  struct Step {
    uint16_t request;
    uint16_t options;
  };
  const Step steps[] = {
      {0x0002, 0x0002},  // hidden
      {0x00C3, 0x00C3},  // shown, second form
      {0x0041, 0x00C3},  // no group bit: nothing changes
      {0x0080, 0x0083},  // bits 6-7 only
      {0x1A00, 0x1A83},  // bits 8-12 only
      {0x00C2, 0x1AC2}, {0x1000, 0x10C2},
  };
  EXPECT_TRUE(console.cursorShown());
  for (const Step& s : steps) {
    console.SetCursorOptions(s.request);
    EXPECT_EQ(console.cursorOptions(), s.options) << std::hex << s.request;
  }
  EXPECT_FALSE(console.cursorShown());
}

TEST(ConsoleTextModeTest, RefusedModesChangeNothing) {
  struct Case {
    bool hiRes;
    uint16_t mode;
    bool accepted;
    int lines;
    bool functionKeyLine;
  };
  // Each case starts from 25 lines with the function-key line shown.
  const Case cases[] = {
      {false, 0x0000, false, 25, true}, {false, 0x0103, false, 25, true}, {false, 0x0001, true, 20, false},
      {false, 0x0102, true, 25, true},  {false, 0x0202, true, 25, false}, {true, 0x0101, false, 25, true},
      {true, 0x0003, true, 31, false},  {true, 0x0102, true, 25, true},
  };
  for (const Case& c : cases) {
    Memory memory;
    Clock clock{true};
    Console console{memory, clock, c.hiRes};
    ASSERT_TRUE(console.SelectTextMode(0x0102));
    EXPECT_EQ(console.SelectTextMode(c.mode), c.accepted) << std::hex << c.mode;
    EXPECT_EQ(console.textLines(), c.lines) << std::hex << c.mode;
    EXPECT_EQ(console.functionKeyLine(), c.functionKeyLine) << std::hex << c.mode;
    EXPECT_EQ(console.geometry().lines, c.hiRes ? 31 : 25);
  }
}

}  // namespace
}  // namespace pc98
