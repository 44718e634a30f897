#include "addinrt/key_input.h"

#include <gtest/gtest.h>

#include "addinrt/runtime.h"
#include "addinrt/test_harness.h"

namespace addinrt {
namespace {

using testing::Ext;
using testing::Harness;
using testing::Key;

TEST(PollKeyTest, ReadsKeysWithShiftStateAndTheSpecialKey) {
  Harness h;
  h.Run({Ext(0x3A, pc98::kShiftBit), Key(0x81, pc98::kGrphBit), Key(0x81, pc98::kGrphBit | pc98::kShiftBit),
         testing::Idle()},
        [&](Runtime& rt) {
          KeyInput& keys = rt.keys();
          int hookCalls = 0;
          keys.SetSpecialKeyHook([&] { ++hookCalls; });
          uint16_t key = 0;
          bool shift = false, ctrl = true, grph = true;
          keys.PollKey(key, shift, ctrl, grph);
          EXPECT_EQ(key, 0x3A00);
          EXPECT_TRUE(shift);
          EXPECT_FALSE(ctrl);
          EXPECT_FALSE(grph);

          keys.PollKey(key, shift, ctrl, grph);
          EXPECT_EQ(key, 0x8100);
          h.codes.clear();
          EXPECT_EQ(keys.TranslateKey(key).ch, 0);
          EXPECT_EQ(hookCalls, 1);
          EXPECT_EQ(h.codes, std::vector<uint16_t>{kServiceCursorOff});

          keys.PollKey(key, shift, ctrl, grph);  // with SHIFT it stays a character
          EXPECT_EQ(key, 0x0081);
          EXPECT_TRUE(grph);

          // Nothing waiting: the key is left as it was.
          key = 0x1234;
          h.codes.clear();
          keys.PollKey(key, shift, ctrl, grph);
          EXPECT_EQ(key, 0x1234);
          EXPECT_TRUE(h.codes.empty());
        });
}

TEST(KeyboardTest, FlushAndCursorRequests) {
  Harness h;
  h.Run({}, [&](Runtime& rt) {
    KeyInput& keys = rt.keys();
    rt.machine().keyboard().Push({'a', 0, 0});
    keys.FlushKeyboard();
    EXPECT_TRUE(rt.machine().keyboard().empty());
    keys.SetCursorOptions(kCursorShownSecondForm);
    EXPECT_TRUE(rt.console().cursorShown());
    keys.SetCursorOptions(kCursorHidden);
    EXPECT_FALSE(rt.console().cursorShown());
    h.codes.clear();
    keys.CursorOff();
    keys.CursorOn();
    EXPECT_EQ(h.codes, (std::vector<uint16_t>{10, 11}));
  });
}

}  // namespace
}  // namespace addinrt
