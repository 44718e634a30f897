#include "pc98/keyboard.h"

#include <gtest/gtest.h>

#include "pc98/fault.h"

namespace pc98 {
namespace {

TEST(KeyboardTest, BytesInOrderWithTheShiftStateOfTheLastKey) {
  Keyboard kb;
  kb.Push({'a', 0, 0});
  kb.Push({0, ext::kUp, kShiftBit});
  kb.Push({0x81, 0, kGrphBit});
  EXPECT_EQ(kb.pending(), 4u);

  struct Step {
    uint8_t byte;
    uint8_t shift;
  };
  // The second byte of an extended key keeps the state of its key.
  for (Step s : {Step{'a', 0}, Step{0, kShiftBit}, Step{ext::kUp, kShiftBit}, Step{0x81, kGrphBit}}) {
    EXPECT_EQ(kb.ReadByte(), s.byte);
    EXPECT_EQ(kb.ShiftState(), s.shift);
  }
  EXPECT_TRUE(kb.empty());
}

TEST(KeyboardTest, ShiftStateChangesOnlyWhenAKeyIsRead) {
  Keyboard kb;
  kb.Push({'x', 0, kCtrlBit});
  EXPECT_EQ(kb.ShiftState(), 0) << "pushed, not yet read";
  kb.ReadByte();
  kb.Push({'y', 0, 0});
  kb.Flush();
  EXPECT_EQ(kb.ShiftState(), kCtrlBit);
  EXPECT_TRUE(kb.empty());
}

TEST(KeyboardTest, KeyAvailableRunsTheIdleHookOnceOnlyWhenEmpty) {
  Keyboard kb;
  int idles = 0;
  kb.SetIdleHook([&] { ++idles; });
  EXPECT_FALSE(kb.KeyAvailable());
  EXPECT_EQ(idles, 1);
  kb.Push({'k', 0, 0});
  EXPECT_TRUE(kb.KeyAvailable());
  EXPECT_EQ(idles, 1);

  kb.Flush();
  kb.SetIdleHook([&] {
    if (++idles == 2) kb.Push({'z', 0, 0});
  });
  EXPECT_TRUE(kb.KeyAvailable());
}

TEST(KeyboardTest, ReadByteWaitsThroughTheIdleHook) {
  Keyboard kb;
  int idles = 0;
  kb.SetIdleHook([&] {
    if (++idles == 3) kb.Push({0, ext::kF1, 0});
  });
  EXPECT_EQ(kb.ReadByte(), 0);
  EXPECT_EQ(idles, 3);
  EXPECT_EQ(kb.ReadByte(), ext::kF1);
  EXPECT_EQ(idles, 3);
}

TEST(KeyboardTest, ReadWithNoInputAtAllIsExhaustedInput) {
  Keyboard kb;
  try {
    kb.ReadByte();
    FAIL() << "no fault";
  } catch (const MachineFault& f) {
    EXPECT_EQ(f.kind(), FaultKind::kInputExhausted);
  }
}

}  // namespace
}  // namespace pc98
