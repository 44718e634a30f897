#include "term/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace term {
namespace {

using pc98::KeyEvent;
constexpr uint8_t S = pc98::kShiftBit, C = pc98::kCtrlBit, G = pc98::kGrphBit;

KeyEvent X(uint8_t code, uint8_t shift = 0) { return {0, code, shift}; }
KeyEvent K(uint8_t ch, uint8_t shift = 0) { return {ch, 0, shift}; }

std::vector<KeyEvent> Keys(const DecodedInput& d) {
  std::vector<KeyEvent> keys;
  for (const TermEvent& e : d.events) {
    if (e.kind == TermEvent::Kind::kKey) keys.push_back(e.key);
  }
  return keys;
}

TEST(KeyDecoderTest, TerminalKeysBecomePc98Keys) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<KeyEvent> keys;
  } cases[] = {
      {"up", "\x1b[A", {X(0x3A)}},
      {"down ss3", "\x1bOB", {X(0x3D)}},
      {"right, left", "\x1b[C\x1b[D", {X(0x3C), X(0x3B)}},
      {"ctrl+up", "\x1b[1;5A", {X(0x3A, C)}},
      {"home", "\x1b[H", {X(0x3E)}},
      {"home vt", "\x1b[1~", {X(0x3E)}},
      {"home rxvt", "\x1b[7~", {X(0x3E)}},
      {"shift+home", "\x1b[1;2H", {X(0xAE, S)}},
      {"shift+home rxvt", "\x1b[7$", {X(0xAE, S)}},
      {"end", "\x1b[F", {X(0xAE, S)}},
      {"end vt", "\x1b[4~", {X(0xAE, S)}},
      {"page up", "\x1b[5~", {X(0x36)}},
      {"page down", "\x1b[6~", {X(0x37)}},
      {"insert", "\x1b[2~", {X(0x38)}},
      {"delete", "\x1b[3~", {X(0x39)}},
      {"f1 ss3", "\x1bOP", {X(0x62)}},
      {"f4 vt", "\x1b[14~", {X(0x65)}},
      {"f2 linux", "\x1b[[B", {X(0x63)}},
      {"f5", "\x1b[15~", {X(0x66)}},
      {"f6", "\x1b[17~", {X(0x67)}},
      {"f10", "\x1b[21~", {X(0x6B)}},
      {"shift+f3", "\x1b[1;2R", {X(0x64, S)}},
      {"f11 is no key", "\x1b[23~", {}},
      {"f12 is grph", "\x1b[24~", {K(0x81, G)}},
      {"shift+f12", "\x1b[24;2~", {K(0x81, G | S)}},
      {"ctrl+f12", "\x1b[24;5~", {K(0x81, G | C)}},
      {"ctrl+shift+f12", "\x1b[24;6~", {K(0x81, G | S | C)}},
      {"shift+f12 rxvt", "\x1b[24$", {K(0x81, G | S)}},
      {"ctrl+f12 rxvt", "\x1b[24^", {K(0x81, G | C)}},
      {"alt+f12 is grph", "\x1b[24;3~", {K(0x81, G)}},
      {"backspace del", "\x7f", {K(0x08)}},
      {"backspace bs", "\x08", {K(0x08)}},
      {"enter", "\r", {K(0x0D)}},
      {"keypad enter", "\x1bOM", {K(0x0D)}},
      {"tab", "\t", {K(0x09)}},
      {"ctrl+e", "\x05", {K(0x05, C)}},
      {"ctrl+z", "\x1a", {K(0x1A, C)}},
      {"ctrl+@ dropped", std::string(1, '\0'), {}},
      {"text", "a1", {K('a'), K('1')}},
      {"esc then text", "\x1bx", {K(0x1B), K('x')}},
      {"esc esc", "\x1b\x1b[A", {K(0x1B), X(0x3A)}},
      {"japanese", "あ", {K(0x82), K(0xA0)}},
      {"half-width katakana", "ｱ", {K(0xB1)}},
      {"no pc-98 character", "\xF0\x9F\x98\x80", {}},
      {"stray continuation", "\x80z", {K('z')}},
      {"unknown sequence dropped", "\x1b[99~q", {K('q')}},
      {"reply dropped", "\x1b[?1;2cq", {K('q')}},
      {"back tab dropped", "\x1b[Z", {}},
  };
  for (const Case& c : cases) {
    DecodedInput d = DecodeInput(c.bytes, false);
    EXPECT_EQ(Keys(d), c.keys) << c.name;
    EXPECT_EQ(d.consumed, c.bytes.size()) << c.name;
  }
}

TEST(KeyDecoderTest, FragmentsWaitUnlessFlushed) {
  struct Case {
    std::string bytes;
    size_t consumed;                // without flush
    std::vector<KeyEvent> flushed;  // what a flush makes of it
  } cases[] = {
      {"\x1b", 0, {K(0x1B)}}, {"a\x1b", 1, {K('a'), K(0x1B)}},
      {"\x1b[", 0, {}},       {"\x1b[1;", 0, {}},
      {"\x1bO", 0, {}},       {"\x1b[<0;1", 0, {}},
      {"\x1b[M!", 0, {}},     {"b\xE3\x81", 1, {K('b')}},
  };
  for (const Case& c : cases) {
    DecodedInput waiting = DecodeInput(c.bytes, false);
    EXPECT_EQ(waiting.consumed, c.consumed) << c.bytes;
    DecodedInput flushed = DecodeInput(c.bytes, true);
    EXPECT_EQ(Keys(flushed), c.flushed) << c.bytes;
    EXPECT_EQ(flushed.consumed, c.bytes.size()) << c.bytes;
  }
  // The rest of a sequence that came in two reads.
  DecodedInput first = DecodeInput("x\x1b[1", false);
  DecodedInput second = DecodeInput(std::string("x\x1b[1").substr(first.consumed) + "~", false);
  EXPECT_EQ(Keys(second), std::vector<KeyEvent>{X(0x3E)});
}

TEST(KeyDecoderTest, MouseReportsAndCtrlCComeOutInOrderWithKeys) {
  DecodedInput d = DecodeInput("a\x1b[<0;12;3Mb\x1b[<0;12;3m\x03y", false);
  ASSERT_EQ(d.events.size(), 6u);
  EXPECT_EQ(d.events[0].key, K('a'));
  EXPECT_EQ(d.events[1].kind, TermEvent::Kind::kMouse);
  EXPECT_EQ(d.events[1].mouse, (MouseReport{MouseReport::Action::kPress, MouseReport::kLeft, 12, 3}));
  EXPECT_EQ(d.events[2].key, K('b'));
  EXPECT_EQ(d.events[3].mouse.action, MouseReport::Action::kRelease);
  // Ctrl+C is no key (CTRL+C, 03h, would be ROLL DOWN in the built-in table).
  EXPECT_EQ(d.events[4].kind, TermEvent::Kind::kInterrupt);
  EXPECT_EQ(d.events[5].key, K('y'));
}

}  // namespace
}  // namespace term
