#include "addinrt/lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addinrt/runtime.h"
#include "addinrt/test_harness.h"

namespace addinrt {
namespace {

using pc98::ScriptEvent;
using testing::Ext;
using testing::Harness;
using testing::kCR;
using testing::kESC;
using testing::Key;

namespace ext = pc98::ext;

ItemList Items(std::initializer_list<const char*> texts, int width = 3) {
  ItemList items(width);
  for (const char* t : texts) items.Add(t);
  return items;
}
ItemList Numbered(int count) {
  ItemList items(3);
  for (int i = 0; i < count; ++i) items.Add("i" + std::to_string(i));
  return items;
}

struct ListRun {
  ListOptions options{1, 0, 0, 1};
  int columns = 3, height = 3, count = 7, current = 0, top = 0;
};
struct ListOutcome {
  int result = -9, current = -9, top = -9;
  bool faulted = false;
};

ListOutcome RunList(const ListRun& run, const ItemList& items, std::vector<ScriptEvent> keys) {
  Harness h;
  ListOutcome out;
  pc98::ExecResult r = h.Run(std::move(keys), [&](Runtime& rt) {
    rt.lists().SetListOptions(run.options.wrapAround, run.options.firstLetterSelect, run.options.pullDown,
                              run.options.framed);
    rt.windows().OpenWindow(10, 3, run.columns * (items.width() + 2), run.height);
    rt.windows().listPosition().top = run.top;
    rt.windows().listPosition().current = run.current;
    uint8_t dbl = 0;
    out.result = rt.lists().ListSelect(false, dbl, run.count, items);
    out.current = rt.windows().listPosition().current;
    out.top = rt.windows().listPosition().top;
    rt.windows().CloseWindow();
  });
  out.faulted = r.faulted;
  return out;
}

TEST(ListSelectTest, MovementOnThreeColumnsOfSevenItems) {
  const ScriptEvent up = Ext(ext::kUp), down = Ext(ext::kDown), left = Ext(ext::kLeft), right = Ext(ext::kRight);
  struct Case {
    bool wrap;
    int from;
    ScriptEvent key;
    int to;
  };
  const Case cases[] = {
      {true, 2, up, 6},
      {true, 0, up, 6},
      {true, 4, up, 1},
      {true, 5, down, 2},
      {true, 4, down, 1},
      {true, 1, down, 4},
      {true, 0, left, 6},
      {true, 3, left, 2},
      {true, 6, right, 0},
      {true, 3, Ext(ext::kHomeClr), 0},
      {true, 1, Ext(ext::kShiftHome), 6},
      {false, 0, up, 0},
      {false, 5, down, 5},
      {false, 0, left, 0},
      {false, 6, right, 6},
      {true, 3, Key(0x05), 0},  // CTRL+E is MoveUp
  };
  for (const Case& c : cases) {
    ListRun run;
    run.options.wrapAround = c.wrap;
    run.current = c.from;
    ListOutcome out = RunList(run, Numbered(7), {c.key, Key(kCR)});
    EXPECT_EQ(out.result, c.to) << "wrap " << c.wrap << " from " << c.from;
  }
}

TEST(ListSelectTest, ScrollingAndPaging) {
  struct Case {
    const char* name;
    int columns, height, count, current, top;
    std::vector<ScriptEvent> keys;
    int result, endTop;
  };
  const Case cases[] = {
      // Nothing below item 4, but a row follows: the view scrolls, current stays.
      {"down scrolls only", 3, 2, 7, 4, 0, {Ext(ext::kDown)}, 4, 3},
      {"down moves and scrolls", 3, 2, 7, 3, 0, {Ext(ext::kDown)}, 6, 3},
      {"roll down near the end", 3, 2, 7, 1, 0, {Ext(ext::kRollDown)}, 4, 3},
      {"roll down a page", 1, 5, 20, 2, 0, {Ext(ext::kRollDown)}, 7, 5},
      {"roll down and up", 1, 5, 20, 2, 0, {Ext(ext::kRollDown), Ext(ext::kRollUp)}, 2, 0},
      {"roll up near the start", 1, 5, 20, 4, 3, {Ext(ext::kRollUp)}, 0, 0},
      {"final scrolls to the end", 1, 5, 20, 0, 0, {Ext(ext::kShiftHome)}, 19, 15},
      {"initial current below the view", 1, 3, 20, 10, 0, {}, 10, 8},
  };
  for (const Case& c : cases) {
    ListRun run{{1, 0, 0, 1}, c.columns, c.height, c.count, c.current, c.top};
    std::vector<ScriptEvent> keys = c.keys;
    keys.push_back(Key(kCR));
    ListOutcome out = RunList(run, Numbered(c.count), keys);
    EXPECT_EQ(out.result, c.result) << c.name;
    EXPECT_EQ(out.top, c.endTop) << c.name;
  }
}

TEST(ListSelectTest, FirstLetterSearchAndPullDown) {
  const ItemList items = Items({"Bat", "ant", "Bee", "Cat", "Bob"});
  struct Case {
    const char* name;
    ListOptions options;
    int count;
    std::vector<ScriptEvent> keys;
    int result;
  };
  const Case cases[] = {
      {"next B", {1, 0, 0, 1}, 5, {Key('b'), Key(kCR)}, 2},
      {"B again", {1, 0, 0, 1}, 5, {Key('b'), Key('b'), Key(kCR)}, 4},
      {"the current item comes last", {1, 0, 0, 1}, 5, {Key('B'), Key('B'), Key('B'), Key(kCR)}, 0},
      {"case ignored", {1, 0, 0, 1}, 5, {Key('A'), Key(kCR)}, 1},
      {"no match", {1, 0, 0, 1}, 5, {Key('z'), Key(kCR)}, 0},
      {"selection ends at once", {1, 1, 0, 1}, 5, {Key('c')}, 3},
      {"close", {1, 0, 0, 1}, 5, {Ext(ext::kDown), Key(kESC)}, -1},
      {"pull-down left", {1, 0, 1, 1}, 5, {Ext(ext::kDown), Ext(ext::kLeft)}, -2},
      {"pull-down right", {1, 0, 1, 1}, 5, {Ext(ext::kRight)}, -3},
      {"empty list", {1, 0, 1, 1}, 0, {Ext(ext::kDown), Key('b'), Ext(ext::kLeft)}, -1},
      {"empty list confirmed", {1, 0, 0, 1}, 0, {Key(kCR)}, -1},
  };
  for (const Case& c : cases) {
    ListRun run{c.options, 1, 5, c.count, 0, 0};
    ListOutcome out = RunList(run, items, c.keys);
    EXPECT_FALSE(out.faulted) << c.name;
    EXPECT_EQ(out.result, c.result) << c.name;
  }
}

TEST(ListSelectTest, PositionsFromHostServiceAreCorrected) {
  for (int answer : {99, -5}) {
    Harness h;
    int calls = 0;
    h.onService = [&](ServiceArgsView a) {
      if (a.code() != kServiceList || calls++ > 0) return;
      a.memory().SetWord(a.current(), static_cast<uint16_t>(answer));
      a.memory().SetWord(a.key(), 0x0100);
    };
    int16_t result = 0;
    ItemList items = Numbered(4);
    h.Run({testing::Idle(), Key(kCR)}, [&](Runtime& rt) {
      rt.windows().OpenWindow(10, 3, 5, 4);
      rt.windows().listPosition().current = 2;
      uint8_t dbl;
      result = rt.lists().ListSelect(false, dbl, 4, items);
      rt.windows().CloseWindow();
    });
    EXPECT_EQ(result, answer > 0 ? 2 : 0) << answer;
  }
}

TEST(ListDrawingTest, ColoursMarksAndScrollArrows) {
  Harness h;
  ColorSet colors = kBuiltInColors;
  colors[ColorSet::kBackGround] = 0x0007;
  colors[ColorSet::kSelectBar] = 0x0201;
  colors[ColorSet::kMarkedEntry] = 0x0004;
  colors[ColorSet::kMarkedBar] = 0x0204;
  colors[ColorSet::kFirstLetter] = 0x0002;
  ItemList items = Items({"ab", "cd", "ef", "gh", "ij"});
  items.Mark(1);
  h.Run({testing::Screen(), Ext(ext::kDown), testing::Screen(), Ext(ext::kShiftHome), testing::Screen(), Key(kCR)},
        [&](Runtime& rt) {
          rt.windows().nextColors() = colors;
          rt.windows().OpenWindow(10, 3, 5, 2);  // inner (11, 4), one column, two rows
          rt.windows().listPosition().current = 1;
          uint8_t dbl;
          EXPECT_EQ(rt.lists().ListSelect(false, dbl, 5, items), 4);
          rt.windows().CloseWindow();
        });
  auto attr = [&](size_t screen, int col, int row) {
    return static_cast<uint8_t>(std::stoi(h.attributes.at(screen)[row - 1].substr((col - 1) * 2, 2), nullptr, 16));
  };
  using pc98::AttributeByte;
  ASSERT_EQ(h.screens.size(), 3u);
  // Item 0: blank, first letter, rest; item 1 current and marked.
  EXPECT_EQ(attr(0, 11, 4), AttributeByte(0x0007));
  EXPECT_EQ(attr(0, 12, 4), AttributeByte(0x0002));
  EXPECT_EQ(attr(0, 13, 4), AttributeByte(0x0007));
  for (int c = 11; c <= 15; ++c) EXPECT_EQ(attr(0, c, 5), AttributeByte(0x0204)) << c;
  EXPECT_EQ(h.screens[0][3].substr(10), " ab  │");
  EXPECT_EQ(h.screens[0][4].substr(10), " cd  ↓");
  // After moving on: item 1 marked, item 2 current, view scrolled by one.
  EXPECT_EQ(attr(1, 12, 4), AttributeByte(0x0004));
  EXPECT_EQ(attr(1, 12, 5), AttributeByte(0x0201));
  EXPECT_EQ(h.screens[1][3].substr(10), " cd  ↑");
  // At the end nothing follows below.
  EXPECT_EQ(h.screens[2][3].substr(10), " gh  ↑");
  EXPECT_EQ(h.screens[2][4].substr(10), " ij  │");
}

TEST(MenuTest, MenuRunKeepsItsPlaceAndSubWindowsLeaveItAsItWas) {
  Harness h;
  h.FillScreen();
  const std::vector<uint8_t> before = h.TextMemory();
  ItemList items = Items({"one", "two", "six"});
  std::vector<int> results;
  pc98::ExecResult r =
      h.Run({Ext(ext::kDown), Key(kCR), Key(kCR), Key(kESC), Key('y'), Ext(ext::kUp), Key(kCR)}, [&](Runtime& rt) {
        rt.lists().SetListOptions(1, 0, 0, 1);
        rt.lists().MenuOpen(20, 5, 1, 3, 3, 1, 3);
        EXPECT_EQ(h.TextMemory(), before);  // nothing drawn yet
        results.push_back(rt.lists().MenuRun(items, "MENU", ""));
        std::vector<uint8_t> menuShown = h.TextMemory();
        results.push_back(rt.lists().MenuRun(items, "MENU", ""));
        std::string text = "abc";
        EXPECT_FALSE(rt.editor().EditLine(22, 6, 20, text, "SUB", ""));
        EXPECT_EQ(h.TextMemory(), menuShown);
        results.push_back(rt.lists().PromptChoice(25, 7, "ok?", "VERIFY", "", CharsOf("y")));
        EXPECT_EQ(h.TextMemory(), menuShown);
        results.push_back(rt.lists().MenuRun(items, "MENU", ""));
        rt.lists().MenuClose();
      });
  EXPECT_FALSE(r.faulted) << r.fault;
  EXPECT_EQ(results, (std::vector<int>{2, 2, 'y', 1}));
  EXPECT_EQ(h.TextMemory(), before);
}

TEST(MenuTest, MenuSelectAndMenuShow) {
  Harness h;
  ItemList items = Items({"red", "grn", "blu"});
  h.Run({Ext(ext::kRight), Key(kCR)}, [&](Runtime& rt) {
    EXPECT_EQ(rt.lists().MenuSelect(5, 5, 3, 1, 3, 0, 3, items, "", ""), 1);
    EXPECT_EQ(rt.windows().depth(), 0);
    rt.lists().MenuOpen(5, 10, 3, 1, 3, 0, 3);
    h.codes.clear();
    rt.lists().MenuShow(0, 2, items, "SHOW", "");
    for (uint16_t code : h.codes) EXPECT_NE(code, kServiceList);
    EXPECT_EQ(h.Dump()[10], "    │ red  grn  blu │");
    rt.lists().MenuClose();
    EXPECT_EQ(rt.windows().depth(), 0);
  });
}

TEST(PromptChoiceTest, WaitsForAnAllowedCharacter) {
  Harness h;
  int calls = 0;
  h.onService = [&](ServiceArgsView a) {
    if (a.code() != kServicePromptRow || calls++ > 0) return;
    a.memory().SetWord(a.key(), 0x1B1B);  // a mouse "close window"
  };
  h.Run({testing::Idle(), testing::Screen(), Key(kESC), Key('y'), Key('N')},
        [&](Runtime& rt) { EXPECT_EQ(rt.lists().PromptChoice(30, 10, "Go on?", "VERIFY", "", CharsOf("YN")), 'N'); });
  ASSERT_EQ(h.screens.size(), 1u);
  EXPECT_EQ(h.screens[0][10].substr(29), "│ Go on? │");
}

TEST(PromptChoiceTest, AQuestionWiderThanTheScreenIsCutToItsBox) {
  Harness h;
  const std::string path(90, 'P');
  std::vector<uint8_t> before;
  h.Run({testing::Screen(), Key('Y')}, [&](Runtime& rt) {
    before = h.TextMemory();
    EXPECT_EQ(
        rt.lists().PromptChoice(9, 2, "File(" + path + ") exist. Overwrite Ok? (Y/N)", "VERIFY", "", CharsOf("YN")),
        'Y');
    EXPECT_EQ(h.TextMemory(), before);
  });
  ASSERT_EQ(h.screens.size(), 1u);
  // The box takes the whole width; nothing runs on into the next line.
  EXPECT_EQ(h.screens[0][2], "│ File(" + std::string(71, 'P') + " │");
  for (size_t line = 4; line < h.screens[0].size(); ++line) {
    EXPECT_EQ(h.screens[0][line].find_first_of("PY/N)"), std::string::npos) << h.screens[0][line];
  }
}

}  // namespace
}  // namespace addinrt
