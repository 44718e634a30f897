#include "pc98/screen_dump.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <random>
#include <string>
#include <vector>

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
  At(2, 2, "\x8E\xC0    \x8D\x73");                      // 実    行
  At(1, 4, "\xBD\xB9-\xD9\xA5\xB8\xD8\xB1");             // ｽｹ-ﾙ･ｸﾘｱ
  At(1, 5, "\x1C\x1D\x1E\x1F|\x00\x0D\x1B\x7F\x80|"sv);  // arrows, then controls
  At(1, 6, "c:\x86\xA5 f:\x86\xA3 \x87\x40");            // codes CP932 lacks; one it has

  // Cut characters: the right half overwritten, then the left half.
  At(1, 7, "\x8E\xC0\x8E\xC0");
  At(2, 7, "A");
  At(3, 7, "B");
  // Secret cells, alone and under one half of a pair.
  At(1, 8, "a");
  console.SetAttribute(0x8000);
  At(2, 8, "S");
  console.SetAttribute(0x000F);
  At(3, 8,
     "b\x8E\xC0"
     "c");
  memory.SetWord(console.geometry().AttrCell(5, 8), 0x00E0);
  At(1, 9, "end\x81\x40\x81\x40   ");  // trailing blanks, wide ones too

  std::vector<std::string> lines = DumpText(memory, console.geometry());
  ASSERT_EQ(lines.size(), 25u);
  const char* expected[] = {
      "┌──────────┐", "│実    行  │", "└──────────┘", "ｽｹ-ﾙ･ｸﾘｱ", "→←↑↓|     |", "c:┃  f:━━ ①", " AB", "a b  c", "end",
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
      {0x85, 0x40, "!"},
      {0x85, 0x60, "A"},
      {0x85, 0x7E, "_"},
      {0x85, 0x80, "`"},
      {0x85, 0x9E, "~"},
      {0x85, 0x9F, "｡"},
      {0x85, 0xA5, "ｧ"},
      {0x85, 0xC4, "ﾆ"},
      {0x85, 0xDD, "ﾟ"},
      {0x86, 0x43, "─"},
      {0x86, 0x44, "━"},
      {0x86, 0x52, "┏"},
      {0x86, 0x8F, "╋"},
      {0x86, 0xA2, "─"},
      {0x86, 0xA3, "━"},
      {0x86, 0xA5, "┃"},
      {0x86, 0xB1, "┏"},
      {0x86, 0xB5, "┓"},
      {0x86, 0xB9, "┗"},
      {0x86, 0xBD, "┛"},
      {0x86, 0xED, "╋"},
      // Codes of these rows that hold nothing known stay a wide blank.
      {0x85, 0xDE, "　"},
      {0x86, 0x40, "　"},
      {0x86, 0x90, "　"},
      {0x86, 0xA1, "　"},
      {0x86, 0xEE, "　"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WideGlyph(c.lead, c.trail), c.glyph) << std::hex << int{c.lead} << int{c.trail};
  }
}

// Every cell of a dump is one column as a terminal counts them (wcwidth),
// whatever code the cells hold.
class DumpColumnsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* was = std::setlocale(LC_CTYPE, nullptr);
    saved_ = was ? was : "C";
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  }
  void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }

  // Writes the pair as its two cells at (col, row), shown in white.
  void Pair(int col, int row, uint8_t lead, uint8_t trail) {
    const DoubleCell cells = SjisToCells(lead, trail);
    for (int k = 0; k < 2; ++k) {
      memory.SetWord(kNormalScreen.CharCell(col + k, row), k ? cells.right : cells.left);
      memory.SetByte(kNormalScreen.AttrCell(col + k, row), 0xE1);
    }
  }
  void Single(int col, int row, uint8_t code) {
    memory.SetWord(kNormalScreen.CharCell(col, row), code);
    memory.SetByte(kNormalScreen.AttrCell(col, row), 0xE1);
  }
  static int Columns(const std::string& utf8) {
    std::wstring wide(utf8.size() + 1, L'\0');
    const size_t n = std::mbstowcs(wide.data(), utf8.c_str(), wide.size());
    if (n == static_cast<size_t>(-1)) return -1;
    return wcswidth(wide.c_str(), n);
  }

  Memory memory;
  std::string saved_;
};

TEST_F(DumpColumnsTest, EachKindOfCodeKeepsTheCharactersAfterItInTheirColumns) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;  // one code: a byte, or a pair
    const char* shown;           // its two columns' worth, or one
  } cases[] = {
      {"ASCII", {'A'}, "A"},
      {"half-width kana", {0xB1}, "ｱ"},
      {"kanji", {0x8E, 0xC0}, "実"},
      {"full-width letter", {0x82, 0x60}, "Ａ"},
      {"85xx half-width ASCII", {0x85, 0x60}, "A "},
      {"85xx half-width !", {0x85, 0x40}, "! "},
      {"85xx half-width kana", {0x85, 0x9F}, "｡ "},
      {"86xx half-width line", {0x86, 0x43}, "──"},
      {"86xx heavy line, a plot mark", {0x86, 0xA3}, "━━"},
      {"86xx vertical, a plot mark", {0x86, 0xA5}, "┃ "},
      {"86xx corner with an arm right", {0x86, 0x52}, "┏━"},
      {"JIS row 8 line", {0x84, 0x9F}, "──"},
      {"a circle of one column", {0x81, 0x9B}, "○ "},
      {"Greek", {0x83, 0xBF}, "α "},
      {"NEC circled digit", {0x87, 0x40}, "① "},
      {"a code nothing holds", {0x86, 0x40}, "　"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    memory = Memory();
    // The code all along the row, and a mark in the last column.
    const int width = static_cast<int>(c.bytes.size());
    std::string expected;
    int col = 1;
    for (; col + width <= 80; col += width) {
      if (width == 1) {
        Single(col, 1, c.bytes[0]);
      } else {
        Pair(col, 1, c.bytes[0], c.bytes[1]);
      }
      expected += c.shown;
    }
    for (; col <= 80; ++col) {
      Single(col, 1, col == 80 ? 'Z' : '.');
      expected += col == 80 ? "Z" : ".";
    }
    const std::string line = DumpText(memory, kNormalScreen)[0];
    EXPECT_EQ(line, expected);
    EXPECT_EQ(Columns(line), 80) << line;
  }
}

TEST_F(DumpColumnsTest, EveryDoubleByteCodeTakesTwoColumns) {
  // All lead and trail bytes, 39 pairs a row, "YZ" in columns 79 and 80.
  std::vector<std::pair<uint8_t, uint8_t>> codes;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead >= 0xA0 && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail != 0x7F) codes.emplace_back(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
    }
  }
  constexpr int kPerRow = 39;
  for (size_t first = 0; first < codes.size(); first += kPerRow * 25) {
    memory = Memory();
    for (int row = 1; row <= 25; ++row) {
      for (int k = 0; k < kPerRow; ++k) {
        const size_t i = first + static_cast<size_t>((row - 1) * kPerRow + k);
        if (i < codes.size()) Pair(1 + 2 * k, row, codes[i].first, codes[i].second);
      }
      Single(79, row, 'Y');
      Single(80, row, 'Z');
    }
    const std::vector<std::string> lines = DumpText(memory, kNormalScreen);
    for (int row = 0; row < 25; ++row) {
      const auto& [lead, trail] = codes[std::min(codes.size() - 1, first + static_cast<size_t>(row * kPerRow))];
      ASSERT_EQ(Columns(lines[row]), 80) << std::hex << "row from " << int{lead} << int{trail} << ": " << lines[row];
      ASSERT_EQ(lines[row].substr(lines[row].size() - 2), "YZ") << lines[row];
    }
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
