#include "addinrt/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addinrt/runtime.h"
#include "addinrt/test_harness.h"
#include "util/shift_jis.h"

namespace addinrt {
namespace {

using pc98::ScriptEvent;
using testing::Ext;
using testing::Harness;
using testing::kBS;
using testing::kCR;
using testing::kESC;
using testing::Key;

namespace ext = pc98::ext;

std::vector<ScriptEvent> Join(std::initializer_list<std::vector<ScriptEvent>> parts) {
  std::vector<ScriptEvent> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
std::vector<ScriptEvent> K(std::initializer_list<ScriptEvent> keys) { return keys; }

struct EditResult {
  bool confirmed = false;
  std::string value;
  bool faulted = false;
};

EditResult Edit(Harness& h, const std::string& initial, int w, std::vector<ScriptEvent> keys) {
  EditResult r;
  r.value = initial;
  pc98::ExecResult exec =
      h.Run(std::move(keys), [&](Runtime& rt) { r.confirmed = rt.editor().EditLine(10, 10, w, r.value, "TITLE", ""); });
  r.faulted = exec.faulted;
  return r;
}

TEST(EditLineTest, KeyRules) {
  const std::string a254(254, 'a'), a255(255, 'a');
  struct Case {
    const char* name;
    std::string initial;
    int w;
    std::vector<ScriptEvent> keys;
    bool confirmed;
    std::string value;
  };
  const Case cases[] = {
      {"first key replaces", "ABC", 10, K({Key('X'), Key(kCR)}), true, "X"},
      {"cursor move keeps the text", "ABC", 10, K({Ext(ext::kLeft), Key('X'), Key(kCR)}), true, "ABXC"},
      {"cancel leaves the value", "abc", 10, K({Key('x'), Key(kESC)}), false, "abc"},
      {"back space takes a pair", util::Utf8ToCp932("aあ"), 10, K({Key(kBS), Key(kCR)}), true, "a"},
      {"delete on a first byte takes the pair", util::Utf8ToCp932("あb"), 10,
       K({Ext(ext::kHomeClr), Ext(ext::kDelete), Key(kCR)}), true, "b"},
      {"cursor right steps over a pair", util::Utf8ToCp932("aあb"), 10,
       K({Ext(ext::kHomeClr), Ext(ext::kRight), Ext(ext::kRight), Key('X'), Key(kCR)}), true,
       util::Utf8ToCp932("aあXb")},
      {"cursor left steps over a pair", util::Utf8ToCp932("aあb"), 10,
       K({Ext(ext::kLeft), Ext(ext::kLeft), Key('X'), Key(kCR)}), true, util::Utf8ToCp932("aXあb")},
      {"typed pairs", "", 10, Join({testing::Typed("日本"), K({Key(kCR)})}), true, util::Utf8ToCp932("日本")},
      {"edges do nothing", "ab", 10, K({Ext(ext::kDelete), Ext(ext::kHomeClr), Key(kBS), Ext(ext::kDown), Key(kCR)}),
       true, "ab"},
      {"trailing blanks are dropped", "ab", 10, K({Ext(ext::kDown), Key(' '), Key(' '), Key(kCR)}), true, "ab"},
      {"leading blanks stay", "ab", 10, K({Ext(ext::kRollUp), Key(' '), Key(kCR)}), true, " ab"},
      {"final position clears", "abc", 10, K({Ext(ext::kShiftHome), Key(kCR)}), true, ""},
      {"control character as its slot", "abc", 10, K({Key(0x05), Key('X'), Key(kCR)}), true, "Xabc"},
      {"254 takes one more byte", a254, 10, K({Ext(ext::kDown), Key('b'), Key('c'), Key(kCR)}), true, a254 + "b"},
      {"254 takes no pair", a254, 10, Join({K({Ext(ext::kDown)}), testing::Typed("あ"), K({Key(kCR)})}), true, a254},
      {"254 takes one at the start", a254, 10, K({Ext(ext::kHomeClr), Key('b'), Key(kCR)}), true, "b" + a254},
      {"255 takes nothing", a255, 10, K({Ext(ext::kDown), Key('b'), Key(kCR)}), true, a255},
      {"longer value is cut", std::string(300, 'z'), 10, K({Key(kCR)}), true, std::string(255, 'z')},
  };
  for (const Case& c : cases) {
    Harness h;
    EditResult r = Edit(h, c.initial, c.w, c.keys);
    EXPECT_FALSE(r.faulted) << c.name;
    EXPECT_EQ(r.confirmed, c.confirmed) << c.name;
    EXPECT_EQ(r.value, c.value) << c.name;
  }
}

TEST(EditLineTest, MousePlacementOnASecondByteMovesBack) {
  Harness h;
  int calls = 0;
  h.onService = [&](ServiceArgsView a) {
    if (a.code() != kServiceLineEdit || calls++ > 0) return;
    EXPECT_EQ(a.memory().Word(a.current()), 5);  // cursor after the text
    EXPECT_EQ(a.memory().Word(a.top()), 1);
    a.memory().SetWord(a.current(), 2);  // on the second byte of あ
    a.memory().SetWord(a.key(), 0x0100);
  };
  EditResult r = Edit(h, util::Utf8ToCp932("あい"), 10, K({testing::Idle(), Key('X'), Key(kCR)}));
  EXPECT_TRUE(r.confirmed);
  EXPECT_EQ(r.value, util::Utf8ToCp932("Xあい"));
}

// The field of EditLine(10, 10, 10, ...): a framed window whose inner area
// starts at (11, 11): left mark, ten text cells, right mark.
class EditScreenTest : public ::testing::Test {
 protected:
  static constexpr int kRow = 11, kMark = 11, kText = 12, kRightMark = 22;
  void RunEdit(const std::string& initial, std::vector<ScriptEvent> keys) {
    colors_ = kBuiltInColors;
    colors_[ColorSet::kBackGround] = 0x0007;
    colors_[ColorSet::kMarkedEntry] = 0x0004;
    std::string value = initial;
    pc98::ExecResult r = h_.Run(std::move(keys), [&](Runtime& rt) {
      rt.windows().nextColors() = colors_;
      rt.editor().EditLine(10, 10, 10, value, "", "");
    });
    EXPECT_FALSE(r.faulted) << r.fault;
  }
  // The cells of a screen captured at a Screen() step.
  std::string Cells(size_t screen) {
    const std::string& line = h_.screens.at(screen)[kRow - 1];
    return line.substr(line.find("│") + std::string("│").size());
  }
  std::string Attrs(size_t screen, int from, int n) {
    return h_.attributes.at(screen)[kRow - 1].substr((from - 1) * 2, n * 2);
  }
  std::string Repeat(uint16_t word, int n) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", pc98::AttributeByte(word));
    std::string s;
    for (int i = 0; i < n; ++i) s += hex;
    return s;
  }
  Harness h_;
  ColorSet colors_;
};

TEST_F(EditScreenTest, LongInitialValueShowsItsEndUnedited) {
  std::string value;
  for (int i = 1; i <= 30; ++i) value += static_cast<char>('A' + (i - 1) % 26);
  RunEdit(value, K({testing::Screen(), Key(kESC)}));
  // Bytes 22 to 30, then one blank; the left arrow says there is more.
  EXPECT_EQ(Cells(0), "←" + value.substr(21) + "  │");
  EXPECT_EQ(Attrs(0, kMark, 1), Repeat(0x0007, 1));
  EXPECT_EQ(Attrs(0, kText, 9), Repeat(0x0004, 9));
  EXPECT_EQ(Attrs(0, kText + 9, 2), Repeat(0x0007, 2));
}

TEST_F(EditScreenTest, HalfCharactersAtTheEdgesShowAsBlanks) {
  // A pair across the right edge, then the first shown byte a second byte.
  RunEdit(util::Utf8ToCp932("abcdefghiあ"),
          K({Ext(ext::kHomeClr), testing::Screen(), Ext(ext::kDown), testing::Screen(), Key(kCR)}));
  EXPECT_EQ(Cells(0), " abcdefghi →│");
  EXPECT_EQ(Attrs(0, kText, 10), Repeat(0x0007, 10));
  // At the end the view starts at byte 3.
  EXPECT_EQ(Cells(1), "←cdefghiあ  │");

  Harness& h = h_;
  h.screens.clear();
  h.attributes.clear();
  RunEdit(util::Utf8ToCp932("aあbbbbbbbb"), K({testing::Screen(), Key(kESC)}));
  EXPECT_EQ(Cells(0), "← bbbbbbbb  │");
}

TEST(NumberFieldTest, EditIntegerAndEditReal) {
  struct IntCase {
    std::vector<ScriptEvent> keys;
    int16_t result;
  };
  const IntCase ints[] = {
      {K({Key(kCR)}), 42},
      {K({Key('1'), Key('2'), Key('3'), Key(kCR)}), 123},
      {K({Key(' '), Key('-'), Key('7'), Key(kCR)}), -7},
      {K({Key('7'), Key('0'), Key('0'), Key('0'), Key('0'), Key(kCR)}), 4464},  // low 16 bits
      {K({Key('1'), Key('x'), Key(kCR)}), 42},
      {K({Key('9'), Key(kESC)}), 42},
  };
  for (const IntCase& c : ints) {
    Harness h;
    std::string shown;
    h.Run(Join({K({testing::Screen()}), c.keys}),
          [&](Runtime& rt) { EXPECT_EQ(rt.editor().EditInteger(5, 5, "N", 42), c.result); });
    EXPECT_EQ(h.screens.at(0)[5].rfind("    │     42 ", 0), 0u) << h.screens.at(0)[5];
  }
  struct RealCase {
    std::vector<ScriptEvent> keys;
    double result;
  };
  const RealCase reals[] = {
      {K({Key(kCR)}), 1.5},
      {K({Key('2'), Key('.'), Key('5'), Key('e'), Key('3'), Key(kCR)}), 2500},
      {K({Key('-'), Key('.'), Key('5'), Key(kCR)}), -0.5},
      {K({Ext(ext::kShiftHome), Key(kCR)}), 1.5},
      {K({Key('1'), Key('e'), Key(kCR)}), 1.5},
      {K({Key('1'), Key('e'), Key('9'), Key('9'), Key('9'), Key(kCR)}), 1.5},
  };
  for (const RealCase& c : reals) {
    Harness h;
    h.Run(Join({K({testing::Screen()}), c.keys}),
          [&](Runtime& rt) { EXPECT_EQ(rt.editor().EditReal(5, 5, "X", 1.5), c.result); });
    EXPECT_NE(h.screens.at(0)[5].find(" 1.500000E+0000"), std::string::npos);
  }
}

TEST(ShiftJisTest, TrailBytesByParity) {
  const std::string s = util::Utf8ToCp932("aあ") + "\x88\x9f" + "b";  // 88 9F: a pair whose second byte is a lead byte
  struct Case {
    int pos;
    bool trail;
  };
  const Case cases[] = {{0, false}, {1, false}, {2, false}, {3, true}, {4, false}, {5, true}, {6, false}, {7, false}};
  for (const Case& c : cases) EXPECT_EQ(IsTrailByte(s, c.pos), c.trail) << c.pos;
  EXPECT_TRUE(IsLeadByte(0x81));
  EXPECT_TRUE(IsLeadByte(0xFF));
  EXPECT_FALSE(IsLeadByte(0xA0));
  EXPECT_FALSE(IsLeadByte(0xDF));
}

}  // namespace
}  // namespace addinrt
