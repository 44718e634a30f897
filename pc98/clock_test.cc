#include "pc98/clock.h"

#include <gtest/gtest.h>

namespace pc98 {
namespace {

TEST(ClockTest, VirtualWaitJumpsThenRunsTheHook) {
  Clock clock(true);
  std::vector<uint64_t> seen;
  clock.SetTimePassedHook([&] {
    seen.push_back(clock.NowMs());
    clock.Wait(5);  // a wait inside the hook does not run it again
  });
  clock.Wait(10);
  EXPECT_EQ(seen, (std::vector<uint64_t>{10}));
  EXPECT_EQ(clock.NowMs(), 15u);
  clock.AdvanceTo(12);
  EXPECT_EQ(clock.NowMs(), 15u) << "never back";
  clock.AdvanceTo(100);
  EXPECT_EQ(clock.NowMs(), 100u);
  EXPECT_EQ(seen.size(), 1u) << "a jump is no wait";
}

TEST(ClockTest, RealClockIgnoresJumps) {
  Clock clock(false);
  clock.AdvanceTo(1'000'000);
  EXPECT_LT(clock.NowMs(), 1'000'000u);
  int hooks = 0;
  clock.SetTimePassedHook([&] { ++hooks; });
  clock.Wait(1);
  EXPECT_EQ(hooks, 1);
}

}  // namespace
}  // namespace pc98
