#include "pc98/key_script.h"

#include <gtest/gtest.h>

#include "pc98/keyboard.h"

namespace pc98 {
namespace {

using pc98::ScriptEvent;
using Kind = ScriptEvent::Kind;

ScriptEvent Key(uint8_t ch, uint8_t ext = 0, uint8_t shift = 0, uint32_t delay = 0) {
  ScriptEvent e;
  e.key = {ch, ext, shift};
  e.delayMs = delay;
  return e;
}
ScriptEvent Move(int x, int y, uint32_t delay = 0) {
  ScriptEvent e;
  e.kind = Kind::kMouseMove;
  e.x = x;
  e.y = y;
  e.delayMs = delay;
  return e;
}
ScriptEvent Button(int button, bool down, bool withPrevious = false, uint32_t delay = 0) {
  ScriptEvent e;
  e.kind = Kind::kMouseButton;
  e.button = button;
  e.down = down;
  e.withPrevious = withPrevious;
  e.delayMs = delay;
  return e;
}
ScriptEvent Screen() {
  ScriptEvent e;
  e.kind = Kind::kScreen;
  return e;
}

struct Case {
  const char* script;
  std::vector<ScriptEvent> events;
};

TEST(KeyScriptTest, EveryTokenGivesItsEvents) {
  const Case cases[] = {
      {"ab", {Key('a'), Key('b')}},
      {"<CR><ESC><BS><TAB>", {Key(0x0D), Key(0x1B), Key(0x08), Key(0x09)}},
      {"<DEL><INS><UP><DOWN><LEFT><RIGHT><HOME><ROLLUP><ROLLDOWN>",
       {Key(0, 0x39), Key(0, 0x38), Key(0, 0x3A), Key(0, 0x3D), Key(0, 0x3B), Key(0, 0x3C), Key(0, 0x3E), Key(0, 0x36),
        Key(0, 0x37)}},
      {"<S-HOME>", {Key(0, 0xAE, pc98::kShiftBit)}},
      {"<F1><F10>", {Key(0, 0x62), Key(0, 0x6B)}},
      {"<GRPH-81><S-GRPH-81><C-GRPH-81>",
       {Key(0x81, 0, pc98::kGrphBit), Key(0x81, 0, pc98::kGrphBit | pc98::kShiftBit),
        Key(0x81, 0, pc98::kGrphBit | pc98::kCtrlBit)}},
      {"<^@><^A><^Z><^[><^_>", {Key(0x00), Key(0x01), Key(0x1A), Key(0x1B), Key(0x1F)}},
      {"<$00><$7f><$FE>", {Key(0x00), Key(0x7F), Key(0xFE)}},
      {"<LT>x>", {Key('<'), Key('x'), Key('>')}},
      {"<SCREEN>", {Screen()}},
      // Text in UTF-8 is typed as its Shift-JIS bytes; line ends are not typed.
      {"あ\r\nｱ", {Key(0x82), Key(0xA0), Key(0xB1)}},
      // Waits add up and go to the next step only.
      {"<WAIT 100><WAIT 50>a<CR>", {Key('a', 0, 0, 150), Key(0x0D)}},
      {"a<WAIT 5>", {Key('a')}},
      // Cells are 8 x 16 dots on the normal screen: the centre of (10, 5).
      {"<MOVE 10 5>", {Move(76, 72)}},
      {"<MOVE  1   1>", {Move(4, 8)}},
      {"<MOVEPX 639 399>", {Move(639, 399)}},
      {"<LDOWN><LUP><RDOWN><RUP>", {Button(0, true), Button(0, false), Button(1, true), Button(1, false)}},
      {"<WAIT 30><CLICK 80 25>", {Move(636, 392, 30), Button(0, true, true), Button(0, false, true)}},
      {"<DBLCLICK 2 3>",
       {Move(12, 40), Button(0, true, true), Button(0, false, true), Button(0, true, false, 20),
        Button(0, false, true)}},
      {"<RCLICK>", {Button(1, true), Button(1, false, true)}},
  };
  for (const Case& c : cases) {
    KeyScript s = ParseKeyScript(c.script, pc98::kNormalScreen);
    ASSERT_TRUE(s.ok()) << c.script << ": " << s.error();
    EXPECT_EQ(s.value(), c.events) << c.script;
  }
}

TEST(KeyScriptTest, CellsFollowTheHighResolutionGeometry) {
  KeyScript s = ParseKeyScript("<MOVE 80 31>", pc98::kHiResScreen);
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_EQ(s.value(), std::vector<ScriptEvent>{Move(79 * 14 + 7, 30 * 24 + 12)});
  // Row 31 exists only there.
  EXPECT_FALSE(ParseKeyScript("<MOVE 80 31>", pc98::kNormalScreen).ok());
}

TEST(KeyScriptTest, BadTokensAreRefusedWithTheirPosition) {
  struct Bad {
    const char* script;
    const char* position;
  };
  const Bad cases[] = {
      {"<FOO>", "position 1:"},      {"ab<cr>", "position 3:"},      {"<F11>", "position 1:"},
      {"<F0>", "position 1:"},       {"<^a>", "position 1:"},        {"<$G0>", "position 1:"},
      {"<$1>", "position 1:"},       {"x<WAIT>", "position 2:"},     {"<WAIT -1>", "position 1:"},
      {"<WAIT 1 2>", "position 1:"}, {"<MOVE 0 1>", "position 1:"},  {"<MOVE 81 1>", "position 1:"},
      {"<MOVE 1>", "position 1:"},   {"<CLICK a b>", "position 1:"}, {"<MOVEPX -1 0>", "position 1:"},
      {"<CR x>", "position 1:"},     {"<>", "position 1:"},          {"abc<CR", "position 4:"},
      {"a\xff", "position 2:"},      // not UTF-8
      {"a\xe3\x81", "position 2:"},  // cut UTF-8
      {"€", "position 1:"},          // no Shift-JIS code
  };
  for (const Bad& c : cases) {
    KeyScript s = ParseKeyScript(c.script, pc98::kNormalScreen);
    EXPECT_FALSE(s.ok()) << c.script;
    EXPECT_NE(s.error().find(c.position), std::string::npos) << c.script << ": " << s.error();
  }
}

TEST(KeyScriptTest, ErrorsSpellControlBytesTheScriptsWay) {
  // The error is kxhost's one line on the terminal.
  const struct {
    const char* script;
    const char* shows;
  } cases[] = {
      {"<WAIT\n5>", "<WAIT<$0A>5>"},
      {"<\x1b[2J>", "<<$1B>[2J>"},
      {"<A\xff\xc2\x85\xe6\x97\xa5>", "<A<$FF><$C2><$85>日>"},
      {"\xc2\x85", "\"<$C2><$85>\" has no Shift-JIS code"},
  };
  for (const auto& c : cases) {
    KeyScript s = ParseKeyScript(c.script, pc98::kNormalScreen);
    EXPECT_NE(s.error().find(c.shows), std::string::npos) << s.error();
  }
}

}  // namespace
}  // namespace pc98
