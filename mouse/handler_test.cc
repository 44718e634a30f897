#include "mouse/handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mouse/test_host.h"
#include "mouse/text_cursor.h"

namespace mouse {
namespace {

using testing::Answer;
using testing::Call;
using testing::TestHost;
using testing::TimedMouse;

// One mouse step: 'm' move to a cell, 'd'/'u' left down/up, 'D'/'U' right
// down/up, 'p' a call of the same kind whose answer is dropped (the caller's
// loop going round). A step with `at` falls due that many ms after the
// measured call starts, inside the handler's waits.
struct Step {
  char op;
  int col = 0, row = 0;
  uint32_t at = 0;
};
Step M(int col, int row, uint32_t at = 0) { return {'m', col, row, at}; }
Step Down(uint32_t at = 0) { return {'d', 0, 0, at}; }
Step Up(uint32_t at = 0) { return {'u', 0, 0, at}; }
Step RightDown() { return {'D'}; }
Step RightUp() { return {'U'}; }
Step Poll() { return {'p'}; }

void Apply(TestHost& h, const Step& s) {
  switch (s.op) {
    case 'm': h.MoveToCell(s.col, s.row); break;
    case 'd': h.machine.mouse().SetButton(0, true); break;
    case 'u': h.machine.mouse().SetButton(0, false); break;
    case 'D': h.machine.mouse().SetButton(1, true); break;
    case 'U': h.machine.mouse().SetButton(1, false); break;
    default: break;
  }
}

class HandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host_.RunMouse().resident); }

  // The caller has been waiting already (so the counters start empty),
  // then the steps happen, then the call that is measured.
  Answer Play(const Call& call, const std::vector<Step>& steps) {
    host_.Serve(call);
    for (const Step& s : steps) {
      if (s.at != 0) continue;
      if (s.op == 'p') {
        host_.Serve(call);
      } else {
        Apply(host_, s);
      }
    }
    TimedMouse timed;
    const uint64_t start = host_.machine.clock().NowMs();
    for (const Step& s : steps) {
      if (s.at != 0) timed.At(start + s.at, [this, s](pc98::Machine&) { Apply(host_, s); });
    }
    host_.machine.SetInputSource(&timed);
    Answer a = host_.Serve(call);
    host_.machine.SetInputSource(nullptr);
    return a;
  }

  TestHost host_;
};

// A list of 7 items, 2 per row, in the area at column 10, row 5, 4 rows
// high and 20 wide: items 0-1 on row 5, 2-3 on row 6, 4-5 on row 7, 6 on
// row 8; the close box is cell (9, 4).
Call List(int16_t current = 0) {
  Call c;
  c.code = addinrt::kServiceList;
  c.columns = 2;
  c.count = 7;
  c.current = current;
  c.area = {10, 5, 4, 20};
  return c;
}
Call Framed(Call c) {
  c.options.framed = 1;
  return c;
}
// Under a menu line at row 2: six parent items of 10 cells from column 2,
// the parent's current item 1 at columns 12-21.
Call PullDown(Call c) {
  c.options.pullDown = 1;
  c.parentArea = {2, 2, 1, 60};
  c.parentColumns = 6;
  c.parentCurrent = 1;
  return c;
}

struct RuleCase {
  const char* name;
  Call call;
  std::vector<Step> steps;
  uint16_t key;
  int16_t current;
  uint8_t doubleClick = 0;
};

TEST_F(HandlerTest, ListRules) {
  using namespace keycode;
  Call topLeftList = List();
  topLeftList.area = {1, 1, 4, 20};
  Call noColumns = List();
  noColumns.columns = 0;
  const RuleCase cases[] = {
      {"press and release between two polls", List(), {M(22, 6), Down(), Up()}, kReturn, 3},
      {"press selects at once", List(), {M(22, 6), Down()}, kReturn, 3},
      {"framed single click selects on its release", Framed(List()), {M(22, 6), Down(), Up()}, kReturn, 3},
      {"framed double click within the windows",
       Framed(List()),
       {M(22, 6), Down(), Up(), Down(100), Up(110)},
       kReturn,
       3,
       1},
      {"framed double click seen at once", Framed(List()), {M(22, 6), Down(), Up(), Down(), Up()}, kReturn, 3, 1},
      {"framed: release at 140 ms, second press 190 ms later",
       Framed(List()),
       {M(22, 6), Down(), Up(140), Down(330), Up(335)},
       kReturn,
       3,
       1},
      {"framed: second press 210 ms after the release",
       Framed(List()),
       {M(22, 6), Down(), Up(140), Down(350), Up(355)},
       kReturn,
       3,
       0},
      {"framed: no release within 150 ms", Framed(List()), {M(22, 6), Down(), Up(160)}, 0, 0},
      {"press on the top-left cell outside the list", List(), {M(1, 1), Down(), Up()}, kSpecial, 0},
      {"press on the top-left cell inside the list", topLeftList, {M(1, 1), Down(), Up()}, kReturn, 0},
      {"press on the parent's current item", PullDown(List()), {M(15, 2), Down(), Up()}, 0, 0},
      {"press on another parent item", PullDown(List()), {M(35, 2), Down()}, kEscape, 0},
      {"press at the far end of the parent area", PullDown(List()), {M(61, 2), Down()}, kEscape, 0},
      {"release on the close box", List(), {M(9, 4), Down(), Up()}, kEscape, 0},
      {"release outside everything", List(), {M(40, 20), Down(), Up()}, 0, 0},
      {"held over another item", List(3), {M(22, 6), Down(), Poll(), M(22, 7)}, kReturn, 5},
      {"held over another item, framed", Framed(List(3)), {M(22, 6), Down(), Poll(), M(22, 7)}, kChanged, 5},
      {"held over the current item", List(3), {M(22, 6), Down(), Poll()}, 0, 3},
      {"held above the list at the first item", List(0), {M(15, 6), Down(), Poll(), M(15, 4)}, 0, 0},
      {"held above the list", List(2), {M(15, 6), Down(), Poll(), M(15, 4)}, kUp, 2},
      {"held below the list", List(3), {M(15, 6), Down(), Poll(), M(15, 9)}, kDown, 3},
      {"held below the list at the last item", List(6), {M(15, 6), Down(), Poll(), M(15, 9)}, 0, 6},
      {"held on the right frame at the top row", List(0), {M(15, 6), Down(), Poll(), M(30, 5)}, kUp, 0},
      {"held on the right frame at the bottom row", List(6), {M(15, 6), Down(), Poll(), M(30, 8)}, kDown, 6},
      {"held over another parent item", PullDown(List(0)), {M(15, 5), Down(), Poll(), M(45, 2)}, kEscape, 0},
      {"right press wins over the left", List(), {M(22, 6), Down(), RightDown(), RightUp()}, kEscape, 0},
      {"no columns: no key", noColumns, {M(22, 6), Down(), Up()}, 0, 0},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    host_.machine.mouse().SetButton(0, false);
    host_.machine.mouse().SetButton(1, false);
    Answer a = Play(c.call, c.steps);
    EXPECT_EQ(a.key, c.key);
    EXPECT_EQ(a.current, c.current);
    EXPECT_EQ(a.doubleClick, c.doubleClick);
    EXPECT_EQ(a.top, c.call.top);
  }
}

TEST_F(HandlerTest, FramedPressHeldPastTheWindowSelectsOnTheLaterRelease) {
  const Call call = Framed(List(0));
  host_.Serve(call);
  const uint64_t start = host_.machine.clock().NowMs();
  host_.MoveToCell(22, 6);
  host_.machine.mouse().SetButton(0, true);
  Answer held = host_.Serve(call);
  EXPECT_EQ(held.key, 0);
  EXPECT_EQ(held.current, 0);
  EXPECT_EQ(host_.machine.clock().NowMs() - start, 150u);  // fifteen waits for the release
  host_.machine.mouse().SetButton(0, false);
  Answer released = host_.Serve(call);
  EXPECT_EQ(released.key, keycode::kReturn);
  EXPECT_EQ(released.current, 3);
  EXPECT_EQ(released.doubleClick, 0);
}

// A one-row field at column 10, row 12, 22 cells wide: end cells at 10 and
// 31, the cell at 11 shows character `top`.
Call Edit(int16_t current = 3, int16_t top = 5) {
  Call c;
  c.code = addinrt::kServiceLineEdit;
  c.columns = 0;
  c.top = top;
  c.current = current;
  c.area = {10, 12, 1, 22};
  return c;
}

TEST_F(HandlerTest, LineEditRules) {
  using namespace keycode;
  const RuleCase cases[] = {
      {"drag moves the cursor to the character", Edit(), {M(15, 12), Down(), Poll(), M(20, 12)}, kChanged, 14},
      {"held on the left end cell", Edit(), {M(15, 12), Down(), Poll(), M(10, 12)}, kLeft, 3},
      {"held on the right end cell", Edit(), {M(15, 12), Down(), Poll(), M(31, 12)}, kRight, 3},
      {"held below the field", Edit(), {M(15, 12), Down(), Poll(), M(20, 13)}, 0, 3},
      {"a single click in the field", Edit(), {M(15, 12), Down(), Up()}, 0, 3},
      {"a double click in the field", Edit(), {M(15, 12), Down(), Up(), Down(50), Up(60)}, kReturn, 3},
      {"release on the close box", Edit(), {M(9, 11), Down(), Up()}, kEscape, 3},
      {"right press", Edit(), {M(15, 12), RightDown()}, kEscape, 3},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    host_.machine.mouse().SetButton(0, false);
    host_.machine.mouse().SetButton(1, false);
    Answer a = Play(c.call, c.steps);
    EXPECT_EQ(a.key, c.key);
    EXPECT_EQ(a.current, c.current);
    EXPECT_EQ(a.top, c.call.top);
    EXPECT_EQ(a.doubleClick, 0);
  }
}

TEST_F(HandlerTest, PromptRowRules) {
  using namespace keycode;
  // "(Y/N)" from column 35 of row 22.
  const std::string text = "(Y/N)";
  for (size_t k = 0; k < text.size(); ++k) {
    host_.machine.memory().SetWord(host_.machine.screen().CharCell(35 + static_cast<int>(k), 22),
                                   static_cast<uint8_t>(text[k]));
  }
  Call prompt;
  prompt.code = addinrt::kServicePromptRow;
  prompt.columns = 0;
  prompt.area = {30, 22, 1, 20};
  const RuleCase cases[] = {
      {"release on a character answers with it", prompt, {M(36, 22), Down(), Up()}, Character('Y'), 0},
      {"release on another one", prompt, {M(34, 22), Down(), Poll(), M(38, 22), Up()}, Character('N'), 0},
      {"held on the row", prompt, {M(36, 22), Down()}, 0, 0},
      {"release on the close box", prompt, {M(29, 21), Down(), Up()}, kEscape, 0},
      {"release off the row", prompt, {M(36, 23), Down(), Up()}, 0, 0},
      {"press on the top-left cell", prompt, {M(1, 1), Down()}, kSpecial, 0},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    host_.machine.mouse().SetButton(0, false);
    Answer a = Play(c.call, c.steps);
    EXPECT_EQ(a.key, c.key);
  }
}

TEST_F(HandlerTest, FreePointerRules) {
  using namespace keycode;
  struct Case {
    const char* name;
    int16_t x, y;
    std::vector<Step> steps;
    uint16_t key;
    int16_t newX, newY;
    uint8_t doubleClick;
  };
  const Case cases[] = {
      {"resting pointer", 100, 50, {}, 0, 100, 50, 0},
      {"motion within the 9 ms sample", 100, 50, {M(20, 10, 5)}, kChanged, 156, 152, 0},
      {"negative stored coordinate", -5, 20, {}, kChanged, 0, 20, 0},
      {"a press", 100, 50, {Down()}, kReturn, 100, 50, 0},
      {"a double click", 100, 50, {Down(), Up(), Down(30), Up(40)}, kReturn, 100, 50, 1},
      {"a release without its press", 100, 50, {Down(), Poll(), Up()}, 0, 100, 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.machine.mouse().SetButton(0, false);
    Call call;
    call.code = addinrt::kServiceFreePointer;
    call.pointerX = c.x;
    call.pointerY = c.y;
    Answer a = Play(call, c.steps);
    EXPECT_EQ(a.key, c.key);
    EXPECT_EQ(a.pointerX, c.newX);
    EXPECT_EQ(a.pointerY, c.newY);
    EXPECT_EQ(a.doubleClick, c.doubleClick);
  }
}

TEST_F(HandlerTest, CountersAreEmptiedWhenTheKindOfCallChanges) {
  host_.MoveToCell(22, 6);
  host_.machine.mouse().SetButton(0, true);
  host_.machine.mouse().SetButton(0, false);
  // The first call after installation is a change too.
  EXPECT_EQ(host_.Serve(List()).key, 0);

  host_.machine.mouse().SetButton(0, true);
  host_.machine.mouse().SetButton(0, false);
  EXPECT_EQ(host_.Serve(Edit()).key, 0);
  host_.machine.mouse().SetButton(0, true);
  host_.machine.mouse().SetButton(0, false);
  EXPECT_EQ(host_.Serve(List()).key, 0);
}

TEST_F(HandlerTest, OtherCodesTranslateOnlyTheRightButton) {
  Call other;
  other.code = 7;
  host_.Serve(other);
  host_.MoveToCell(22, 6);
  host_.machine.mouse().SetButton(0, true);
  host_.machine.mouse().SetButton(0, false);
  EXPECT_EQ(host_.Serve(other).key, 0);
  host_.machine.mouse().SetButton(1, true);
  EXPECT_EQ(host_.Serve(other).key, keycode::kEscape);
  host_.machine.mouse().SetButton(1, false);
}

TEST_F(HandlerTest, TextCursorFollowsTheMouseAndCursorOffOnTakesItAway) {
  host_.SetAttr(22, 6, 0xE1);
  host_.SetAttr(23, 6, 0xE1);
  host_.MoveToCell(22, 6);
  host_.Serve(List());
  EXPECT_EQ(host_.Attr(22, 6), 0xC5);

  Call off;
  off.code = addinrt::kServiceCursorOff;
  host_.Serve(off);
  EXPECT_EQ(host_.Attr(22, 6), 0xE1);
  // Drawn again where the mouse was, over what the cell holds now.
  host_.SetAttr(22, 6, 0x85);
  Call on;
  on.code = addinrt::kServiceCursorOn;
  host_.Serve(on);
  EXPECT_EQ(host_.Attr(22, 6), 0xC5);
  EXPECT_EQ(host_.Serve(off).key, 0);
  EXPECT_EQ(host_.Attr(22, 6), 0x85);
  host_.Serve(on);

  // Moving: the old cell gets back what it had when the cursor came.
  host_.SetAttr(22, 6, 0x41);
  host_.MoveToCell(23, 6);
  host_.Serve(List());
  EXPECT_EQ(host_.Attr(22, 6), 0x85);
  EXPECT_EQ(host_.Attr(23, 6), 0xC5);
  EXPECT_EQ(host_.Serve(List()).key, 0);
  EXPECT_EQ(host_.Attr(23, 6), 0xC5);
}

TEST_F(HandlerTest, FreePointerLeavesTheTextCursorAndTextPositionAlone) {
  host_.SetAttr(22, 6, 0xE1);
  host_.MoveToCell(22, 6);
  host_.Serve(List());
  Call pointer;
  pointer.code = addinrt::kServiceFreePointer;
  pointer.pointerX = 300;
  pointer.pointerY = 300;
  host_.Serve(pointer);
  EXPECT_EQ(host_.machine.mouse().x(), 300);

  // Codes 10 and 11 after the pointer service do nothing.
  host_.SetAttr(22, 6, 0x21);
  Call off;
  off.code = addinrt::kServiceCursorOff;
  host_.Serve(off);
  Call on;
  on.code = addinrt::kServiceCursorOn;
  host_.Serve(on);
  EXPECT_EQ(host_.Attr(22, 6), 0x21);

  // Back in a list: the pointer is where the text position was.
  host_.Serve(List());
  EXPECT_EQ(host_.machine.mouse().x(), 22 * 8 - 4);
  EXPECT_EQ(host_.machine.mouse().y(), 6 * 16 - 8);
}

TEST_F(HandlerTest, WritesOnlyThroughTheCallsReferences) {
  host_.MoveToCell(22, 6);
  host_.Serve(Framed(List()));
  const std::vector<uint8_t> before(host_.machine.memory().data(), host_.machine.memory().data() + pc98::Memory::kSize);
  host_.machine.mouse().SetButton(0, true);
  host_.machine.mouse().SetButton(0, false);
  host_.machine.mouse().SetButton(0, true);
  host_.machine.mouse().SetButton(0, false);
  host_.MoveToCell(24, 7);
  Answer a = host_.Serve(Framed(List()));
  ASSERT_EQ(a.doubleClick, 1);

  const uint8_t* after = host_.machine.memory().data();
  uint32_t mouseStart = 0, mouseEnd = 0;
  for (const pc98::McbInfo& b : host_.machine.dosMemory().Walk()) {
    if (b.name == "MOUSE") {
      mouseStart = uint32_t{b.blockSeg()} << 4;
      mouseEnd = mouseStart + (uint32_t{b.paragraphs} << 4);
    }
  }
  ASSERT_NE(mouseStart, 0u);
  const uint32_t words = pc98::FarPtr{host_.callerSeg, 0}.Linear();
  const uint32_t attrCell = host_.machine.screen().AttrCell(24, 7).Linear();
  const uint32_t oldAttrCell = host_.machine.screen().AttrCell(22, 6).Linear();
  for (uint32_t at = 0; at < pc98::Memory::kSize; ++at) {
    if (at >= mouseStart && at < mouseEnd) continue;            // its own stack
    if (at >= words && at < words + TestHost::kArgs) continue;  // the answer words
    if (at == attrCell || at == oldAttrCell) continue;          // the text cursor
    ASSERT_EQ(after[at], before[at]) << "byte at linear " << std::hex << at;
  }
}

class HiResHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host_.RunMouse().resident); }
  TestHost host_{pc98::MachineOptions{.hiRes = true}};
};

TEST_F(HiResHandlerTest, RowsBelowTheLastTextRowCountAsIt) {
  // The first call sets the driver's ranges from the high-resolution row.
  host_.machine.Int33({0x10, 0, 0, 100});
  host_.machine.Int33({0x11, 0, 0, 100});
  host_.Serve(List());
  host_.machine.mouse().MoveTo(5000, 5000);
  EXPECT_EQ(host_.machine.mouse().x(), 1119);
  EXPECT_EQ(host_.machine.mouse().y(), 749);
  const pc98::FarPtr cell{0xE200, 30 * 160 + 79 * 2};
  host_.machine.memory().SetByte(cell, 0xE1);
  host_.Serve(List());
  EXPECT_EQ(host_.machine.memory().Byte(cell), 0xC5);

  // Row 30 is column 80 of the last row in the list's terms.
  Call last = List();
  last.area = {1, 31, 1, 80};
  last.columns = 1;
  last.count = 1;
  host_.machine.mouse().SetButton(0, true);
  Answer a = host_.Serve(last);
  EXPECT_EQ(a.key, keycode::kReturn);
  EXPECT_EQ(a.current, 0);
}

}  // namespace
}  // namespace mouse
