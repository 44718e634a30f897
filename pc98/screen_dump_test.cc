#include "pc98/screen_dump.h"

#include <gtest/gtest.h>

#include <random>

#include "pc98/clock.h"
#include "pc98/console.h"

namespace pc98 {
namespace {

using namespace std::string_view_literals;

// True when the UTF-8 text holds a C0 or C1 control character or DEL.
bool HasControl(const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) <= 0x9F) return true;
  }
  return false;
}

class ScreenDumpTest : public ::testing::Test {
 protected:
  void At(int col, int row, std::string_view sjis) {
    console.GotoXY(col, row);
    console.Write(sjis);
  }

  Memory memory;
  Clock clock{true};
  Console console{memory, clock, false};
};

TEST_F(ScreenDumpTest, DumpsAWindowAsItLooks) {
  console.ClearScreen();
  // A frame drawn with the kanji switch off, titles and items with it on.
  console.SetKanji(false);
  At(1, 1, "\x98\x95\x95\x95\x95\x95\x95\x95\x95\x95\x95\x99");
  At(1, 2, "\x96");
  At(12, 2, "\x96");
  At(1, 3, "\x9A\x95\x95\x95\x95\x95\x95\x95\x95\x95\x95\x9B");
  console.SetKanji(true);
  At(2, 2, "\x8E\xC0    \x8D\x73");                   // 実    行
  At(1, 4, "\xBD\xB9-\xD9\xA5\xB8\xD8\xB1");          // ｽｹ-ﾙ･ｸﾘｱ
  At(1, 5, "\x1C\x1D\x1E\x1F|\x00\x0D\x1B\x7F\x80|"sv);  // arrows, then controls
  At(1, 6, "c:\x86\xA5 f:\x86\xA3 \x87\x40");         // codes CP932 lacks; one it has

  // Cut characters: the right half overwritten, then the left half.
  At(1, 7, "\x8E\xC0\x8E\xC0");
  At(2, 7, "A");
  At(3, 7, "B");
  // Secret cells, alone and under one half of a pair.
  At(1, 8, "a");
  console.SetAttribute(0x8000);
  At(2, 8, "S");
  console.SetAttribute(0x000F);
  At(3, 8, "b\x8E\xC0" "c");
  memory.SetWord(console.geometry().AttrCell(5, 8), 0x00E0);
  At(1, 9, "end\x81\x40\x81\x40   ");  // trailing blanks, wide ones too

  std::vector<std::string> lines = DumpText(memory, console.geometry());
  ASSERT_EQ(lines.size(), 25u);
  const char* expected[] = {
      "┌──────────┐",
      "│実    行  │",
      "└──────────┘",
      "ｽｹ-ﾙ･ｸﾘｱ",
      "→←↑↓|     |",
      "c:┃ f:━ ①",
      " AB",
      "a b  c",
      "end",
  };
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(lines[i], expected[i]) << i + 1;
  for (size_t i = std::size(expected); i < lines.size(); ++i) EXPECT_EQ(lines[i], "") << i + 1;
}

TEST_F(ScreenDumpTest, NoControlCharacterEverLeaves) {
  for (int code = 0; code < 256; ++code) {
    std::string glyph = CellGlyph(static_cast<uint8_t>(code));
    EXPECT_FALSE(glyph.empty()) << code;
    EXPECT_FALSE(HasControl(glyph)) << code;
  }
  // Whatever others poke into text memory.
  std::mt19937 random(98);
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 80 * 25; ++i) {
      uint16_t word = static_cast<uint16_t>(random());
      if (round % 2) word &= 0x80FF | (random() % 2 ? 0x7F00 : 0);  // more pairs and singles
      memory.SetWord(FarPtr{0xA000, static_cast<uint16_t>(i * 2)}, word);
      memory.SetWord(FarPtr{0xA200, static_cast<uint16_t>(i * 2)}, static_cast<uint16_t>(random()));
    }
    for (const std::string& line : DumpText(memory, kNormalScreen)) ASSERT_FALSE(HasControl(line)) << line;
  }
  EXPECT_EQ(WideGlyph(0x86, 0x40), "　");  // not in CP932, not ours
  EXPECT_EQ(WideGlyph(0x41, 0x41), "　");
}

TEST(WideGlyphTest, NecRowsCp932LacksShowTheirLookAlikes) {
  // Rows 9 and 10 (85xx) hold the half-width characters, rows 11 and 12
  // (86xx) the line pieces, half-width and full-width, in the order of
  // U+2500.
  struct Case {
    uint8_t lead, trail;
    const char* glyph;
  } cases[] = {
      {0x85, 0x40, "!"},  {0x85, 0x60, "A"},  {0x85, 0x7E, "_"},  {0x85, 0x80, "`"},
      {0x85, 0x9E, "~"},  {0x85, 0x9F, "｡"},  {0x85, 0xA5, "ｧ"},  {0x85, 0xC4, "ﾆ"},
      {0x85, 0xDD, "ﾟ"},  {0x86, 0x43, "─"},  {0x86, 0x44, "━"},  {0x86, 0x52, "┏"},
      {0x86, 0x8F, "╋"},  {0x86, 0xA2, "─"},  {0x86, 0xA3, "━"},  {0x86, 0xA5, "┃"},
      {0x86, 0xB1, "┏"},  {0x86, 0xB5, "┓"},  {0x86, 0xB9, "┗"},  {0x86, 0xBD, "┛"},
      {0x86, 0xED, "╋"},
      // Codes of these rows that hold nothing known stay a wide blank.
      {0x85, 0xDE, "　"}, {0x86, 0x40, "　"}, {0x86, 0x90, "　"}, {0x86, 0xA1, "　"},
      {0x86, 0xEE, "　"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WideGlyph(c.lead, c.trail), c.glyph) << std::hex << int{c.lead} << int{c.trail};
  }
}

TEST(ScreenDumpHiResTest, DumpsTheHighResolutionPlanes) {
  Memory memory;
  Clock clock{true};
  Console console{memory, clock, true};
  console.ClearScreen();
  console.SetAttribute(0x020E);
  console.GotoXY(79, 31);
  console.Write("\x8E\xC0");
  console.SetAttribute(0x8003);
  console.GotoXY(1, 1);
  console.Write("Z");

  std::vector<std::string> text = DumpText(memory, console.geometry());
  ASSERT_EQ(text.size(), 31u);
  EXPECT_EQ(text[30], std::string(78, ' ') + "実");
  EXPECT_EQ(text[0], "");

  std::vector<std::string> attrs = DumpAttributes(memory, console.geometry());
  ASSERT_EQ(attrs.size(), 31u);
  EXPECT_EQ(attrs[0].size(), 160u);
  EXPECT_EQ(attrs[0].substr(0, 6), "A0E1E1");
  EXPECT_EQ(attrs[30].substr(154), "E1C5C5");
}

}  // namespace
}  // namespace pc98
