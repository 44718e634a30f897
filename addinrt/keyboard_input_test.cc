#include <gtest/gtest.h>

#include "addinrt/runtime.h"
#include "addinrt/test_harness.h"

namespace addinrt {
namespace {

using testing::Ext;
using testing::Harness;
using testing::Key;

TEST(TranslateKeyTest, ExtendedKeysAndTheThreeRedirections) {
  pc98::Machine machine;
  Runtime rt(machine);
  struct Case { uint16_t key; uint8_t ch; };
  const Case builtIn[] = {
      {0x3A00, 0x05}, {0x3D00, 0x18}, {0x3B00, 0x13}, {0x3C00, 0x04}, {0x3600, 0x12},
      {0x3700, 0x03}, {0x3E00, 0x01}, {0xAE00, 0x06}, {0x3900, 0x07},
      {0x6200, 0x00},  // F1: no character
      {0x0041, 'A'}, {0x0005, 0x05},  // CTRL+E passes as cursor up
      {0x0D0D, 0x0D}, {0x1B1B, 0x1B},  // mouse codes: the character in the low byte
  };
  for (const Case& c : builtIn) {
    uint8_t ch = 0xEE, scan = 0;
    rt.TranslateKey(c.key, ch, scan);
    EXPECT_EQ(ch, c.ch) << std::hex << c.key;
    EXPECT_EQ(scan, c.key >> 8);
  }

  // Move up bound to CTRL+H follows the back-space binding; a rebound
  // close key takes ESC and the mouse's 1B1Bh alike.
  rt.keyMap()[kMoveUp] = 0x08;
  rt.keyMap()[kBackSpace] = 0x10;
  rt.keyMap()[kCloseWindow] = 0x11;
  const Case rebound[] = {{0x3A00, 0x10}, {0x0008, 0x10}, {0x001B, 0x11}, {0x1B1B, 0x11}};
  for (const Case& c : rebound) {
    uint8_t ch, scan;
    rt.TranslateKey(c.key, ch, scan);
    EXPECT_EQ(ch, c.ch) << std::hex << c.key;
  }
}

TEST(PollKeyTest, ReadsKeysWithShiftStateAndTheSpecialKey) {
  Harness h;
  h.Run({Ext(0x3A, pc98::kShiftBit), Key(0x81, pc98::kGrphBit),
         Key(0x81, pc98::kGrphBit | pc98::kShiftBit), testing::Idle()},
        [&](Runtime& rt) {
          int hookCalls = 0;
          rt.SetSpecialKeyHook([&] { ++hookCalls; });
          uint16_t key = 0;
          bool shift = false, ctrl = true, grph = true;
          rt.PollKey(key, shift, ctrl, grph);
          EXPECT_EQ(key, 0x3A00);
          EXPECT_TRUE(shift);
          EXPECT_FALSE(ctrl);
          EXPECT_FALSE(grph);

          rt.PollKey(key, shift, ctrl, grph);
          EXPECT_EQ(key, 0x8100);
          uint8_t ch, scan;
          h.codes.clear();
          rt.TranslateKey(key, ch, scan);
          EXPECT_EQ(ch, 0);
          EXPECT_EQ(hookCalls, 1);
          EXPECT_EQ(h.codes, std::vector<uint16_t>{kServiceCursorOff});

          rt.PollKey(key, shift, ctrl, grph);  // with SHIFT it stays a character
          EXPECT_EQ(key, 0x0081);
          EXPECT_TRUE(grph);

          // Nothing waiting: the key is left as it was.
          key = 0x1234;
          h.codes.clear();
          rt.PollKey(key, shift, ctrl, grph);
          EXPECT_EQ(key, 0x1234);
          EXPECT_TRUE(h.codes.empty());
        });
}

TEST(KeyboardTest, FlushAndCursorRequests) {
  Harness h;
  h.Run({}, [&](Runtime& rt) {
    rt.machine().keyboard().Push({'a', 0, 0});
    rt.FlushKeyboard();
    EXPECT_TRUE(rt.machine().keyboard().empty());
    rt.SetCursorOptions(0xC3);
    EXPECT_TRUE(rt.console().cursorShown());
    rt.SetCursorOptions(0x02);
    EXPECT_FALSE(rt.console().cursorShown());
    h.codes.clear();
    rt.CursorOff();
    rt.CursorOn();
    EXPECT_EQ(h.codes, (std::vector<uint16_t>{10, 11}));
  });
}

}  // namespace
}  // namespace addinrt
