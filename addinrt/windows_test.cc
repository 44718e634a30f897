#include "addinrt/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addinrt/runtime.h"
#include "addinrt/test_harness.h"
#include "util/shift_jis.h"

namespace addinrt {
namespace {

using testing::Harness;

// The saved block as the format defines it, read from a copy of memory
// taken before the window opened: per row the character words, then the
// attribute bytes (the low byte of each attribute word).
std::vector<uint8_t> ExpectedBlock(const pc98::Memory& copy, int x, int y, int w, int h) {
  std::vector<uint8_t> block;
  for (int row = 0; row < h; ++row) {
    uint16_t at = static_cast<uint16_t>(((y - 1 + row) * 80 + (x - 1)) * 2);
    for (int j = 0; j < 2 * w; ++j) block.push_back(copy.Byte({0xA000, static_cast<uint16_t>(at + j)}));
    for (int j = 0; j < w; ++j) block.push_back(copy.Byte({0xA200, static_cast<uint16_t>(at + 2 * j)}));
  }
  return block;
}

ColorSet Shadowed() {
  ColorSet c = kBuiltInColors;
  c[ColorSet::kShadow] = 1;
  return c;
}

TEST(WindowTest, FramedShadowedWindowAtTheBottomRightCorner) {
  Harness h;
  h.FillScreen();
  const std::vector<uint8_t> before = h.TextMemory();
  const pc98::Memory copy = h.memory();
  h.Run({}, [&](Runtime& rt) {
    rt.windows().nextColors() = Shadowed();
    rt.console().GotoXY(7, 3);
    // Asked for at (78, 25): moved left and up so that the box ends at
    // column 80 and row 24; the shadow takes row 25.
    rt.windows().OpenWindow(78, 25, 4, 2);
    EXPECT_EQ(rt.windows().currentArea(), (ScreenArea{76, 22, 2, 4}));
    // Saved: a spare column on the left, none on the right, shadow rows.
    EXPECT_EQ(rt.windows().TopWindowCells(), ExpectedBlock(copy, 74, 21, 8, 5));

    rt.windows().DrawWindowFrame("AB", "lower title too long");
    const uint8_t frame = pc98::AttributeByte(0x0003);
    EXPECT_EQ(h.CharAt(75, 21), 0x98);
    EXPECT_EQ(h.CharAt(76, 21), 0x95);
    EXPECT_EQ(h.CharAt(77, 21), 'A');  // (4 - 2) div 2 + 1 from the corner
    EXPECT_EQ(h.AttrAt(77, 21), pc98::AttributeByte(0x0203));
    EXPECT_EQ(h.CharAt(80, 21), 0x99);
    EXPECT_EQ(h.CharAt(75, 22), 0x96);
    EXPECT_EQ(h.CharAt(80, 23), 0x96);
    EXPECT_EQ(h.AttrAt(80, 23), frame);
    EXPECT_EQ(h.CharAt(75, 24), 0x9A);
    EXPECT_EQ(h.CharAt(80, 24), 0x9B);
    // A long lower title in a frame 4 wide: "..." and its last byte.
    EXPECT_EQ(h.CharAt(76, 24), '.');
    EXPECT_EQ(h.CharAt(78, 24), '.');
    EXPECT_EQ(h.CharAt(79, 24), 'g');
    // Shadow below only (column 81 does not exist), in attribute 0.
    for (int c = 76; c <= 80; ++c) {
      EXPECT_EQ(h.CharAt(c, 25), ' ') << c;
      EXPECT_EQ(h.AttrAt(c, 25), pc98::AttributeByte(0)) << c;
    }
    EXPECT_EQ(h.CharAt(75, 25), copy.Word(pc98::kNormalScreen.CharCell(75, 25)));
    rt.windows().CloseWindow();
    EXPECT_EQ(rt.console().cursorColumn(), 7);
    EXPECT_EQ(rt.console().cursorRow(), 3);
  });
  EXPECT_EQ(h.TextMemory(), before);
}

TEST(WindowTest, SavedBlockAtTheLeftEdgeAndUnframed) {
  Harness h;
  h.FillScreen();
  const std::vector<uint8_t> before = h.TextMemory();
  const pc98::Memory copy = h.memory();
  h.Run({}, [&](Runtime& rt) {
    rt.windows().nextColors() = Shadowed();
    rt.windows().OpenWindow(-3, 0, 10, 3);  // framed: box 12 x 5 at (1, 1)
    EXPECT_EQ(rt.windows().currentArea(), (ScreenArea{2, 2, 3, 10}));
    // No spare column on the left; shadow and one spare column on the right.
    EXPECT_EQ(rt.windows().TopWindowCells(), ExpectedBlock(copy, 1, 1, 14, 6));
    rt.lists().SetListOptions(1, 1, 0, 0);
    rt.windows().nextColors() = kBuiltInColors;
    rt.windows().OpenWindow(30, 10, 5, 2);  // unframed, no shadow
    EXPECT_EQ(rt.windows().currentArea(), (ScreenArea{30, 10, 2, 5}));
    EXPECT_EQ(rt.windows().parentArea(), (ScreenArea{2, 2, 3, 10}));
    EXPECT_EQ(rt.windows().TopWindowCells(), ExpectedBlock(copy, 29, 10, 7, 2));
    EXPECT_EQ(rt.windows().depth(), 2);
    rt.windows().DrawWindowFrame("unframed shows no title", "");
    EXPECT_EQ(h.TextMemory(), before);
    rt.windows().CloseWindow();
    rt.windows().CloseWindow();
    rt.windows().CloseWindow();  // an empty stack does nothing
    EXPECT_EQ(rt.windows().depth(), 0);
  });
  EXPECT_EQ(h.TextMemory(), before);
}

TEST(WindowTest, NestedWindowsRestoreTheScreenByteForByte) {
  struct Place {
    int x, y, w, h;
    bool shadow;
    bool framed;
  };
  const Place places[] = {
      {1, 1, 78, 22, true, true},   {5, 3, 7, 4, true, true},  {6, 4, 30, 1, false, true},
      {60, 20, 21, 4, true, false}, {2, 8, 13, 6, true, true}, {71, 2, 8, 3, true, true},
  };
  for (bool hiRes : {false, true}) {
    Harness h(pc98::MachineOptions{.hiRes = hiRes});
    if (hiRes) h.hostInfo().set_hiRes(1);
    h.FillScreen();
    const std::vector<uint8_t> before = h.TextMemory();
    const std::vector<std::string> text = h.Dump();
    h.Run({}, [&](Runtime& rt) {
      for (const Place& p : places) {
        rt.windows().nextColors() = p.shadow ? Shadowed() : kBuiltInColors;
        rt.lists().SetListOptions(1, 1, 0, p.framed);
        rt.windows().OpenWindow(p.x, p.y, p.w, p.h);
        rt.windows().DrawWindowFrame("上の題名", "下");
        rt.windows().ClearWindow();
        const ScreenArea& area = rt.windows().currentArea();
        rt.windows().WriteAt(area.column, area.row, util::Utf8ToCp932("中身の文字"), 0x0005);
      }
      for (size_t i = 0; i < std::size(places); ++i) rt.windows().CloseWindow();
    });
    EXPECT_EQ(h.TextMemory(), before) << "hiRes " << hiRes;
    EXPECT_EQ(h.Dump(), text);
  }
}

TEST(WindowTest, DoubleWidthCharacterCutByTheEdgeComesBackWhole) {
  Harness h;
  h.Run({}, [&](Runtime& rt) {
    rt.windows().WriteAt(9, 5, util::Utf8ToCp932("あいう"), 0x0007);  // cells 9-10, 11-12, 13-14
    const std::vector<uint8_t> before = h.TextMemory();
    rt.lists().SetListOptions(1, 1, 0, 0);
    rt.windows().OpenWindow(10, 5, 4, 1);  // covers the right half of あ and the left half of う
    rt.windows().ClearWindow();
    EXPECT_EQ(h.Dump()[4], "");  // the halves left outside show as blanks
    rt.windows().CloseWindow();
    EXPECT_EQ(h.TextMemory(), before);
    EXPECT_EQ(h.Dump()[4], "        あいう");
  });
}

TEST(DrawFrameTest, LongTitlesKeepTheirEnd) {
  Harness h;
  h.Run({}, [&](Runtime& rt) {
    // 40 bytes; byte 24 is the second half of "あ", so it turns blank.
    std::string title = std::string(22, 'x') + util::Utf8ToCp932("あ") + "ABCDEFGHIJKLMNOP";
    ASSERT_EQ(title.size(), 40u);
    rt.windows().DrawFrame(10, 3, 20, 1, 0x0003, 0x0003, 0x0003, false, title, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(h.Dump()[2], std::string(9, ' ') + "┌... ABCDEFGHIJKLMNOP┐");
    EXPECT_EQ(h.Dump()[4], std::string(9, ' ') + "└...jklmnopqrstuvwxyz┘");
    // Kanji switch is back on after the frame.
    EXPECT_TRUE(rt.console().kanji());
  });
}

TEST(ClearAreaTest, FillsWithBlanksAndKeepsOffTheLastLine) {
  Harness h;
  h.FillScreen();
  h.Run({}, [&](Runtime& rt) {
    rt.windows().ClearArea(78, 25, 5, 2, 0x0001);
    for (int row : {23, 24})
      for (int c = 76; c <= 80; ++c) {
        EXPECT_EQ(h.CharAt(c, row), ' ');
        EXPECT_EQ(h.AttrAt(c, row), pc98::AttributeByte(0x0001));
      }
    EXPECT_NE(h.CharAt(80, 25), ' ');
  });
}

}  // namespace
}  // namespace addinrt
