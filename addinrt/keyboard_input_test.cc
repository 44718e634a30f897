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
