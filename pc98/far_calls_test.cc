#include "pc98/far_calls.h"

#include <gtest/gtest.h>

#include "pc98/fault.h"
#include "pc98/machine.h"

namespace pc98 {
namespace {

class FarCallsTest : public ::testing::Test {
 protected:
  Machine machine_;
};

TEST_F(FarCallsTest, CallToNowhereIsAMachineFault) {
  FarCalls calls;
  calls.Register({0x1000, 0x0010}, "entry", [](Machine&, FarPtr) {});
  try {
    calls.Call(machine_, {0x1234, 0x00AB}, {});
    FAIL() << "no fault";
  } catch (const MachineFault& f) {
    EXPECT_EQ(f.kind(), FaultKind::kMachine);
    EXPECT_STREQ(f.what(), "far call to 1234:00AB, where no code is");
  }
}

TEST_F(FarCallsTest, AddressesCompareByLinearValue) {
  FarCalls calls;
  int called = 0;
  FarPtr seen;
  calls.Register({0x1000, 0x0010}, "entry", [&](Machine&, FarPtr args) {
    ++called;
    seen = args;
  });
  EXPECT_TRUE(calls.Has({0x1001, 0x0000}));
  EXPECT_EQ(calls.NameAt({0x1001, 0x0000}), "entry");
  EXPECT_EQ(calls.NameAt({0x1001, 0x0001}), "");
  calls.Call(machine_, {0x1001, 0x0000}, {0x2000, 0x0100});
  EXPECT_EQ(called, 1);
  EXPECT_EQ(seen, (FarPtr{0x2000, 0x0100}));
}

TEST_F(FarCallsTest, UnregisterBlockDropsOnlyEntriesInside) {
  FarCalls calls;
  auto nop = [](Machine&, FarPtr) {};
  calls.Register({0x0FFF, 0x000F}, "below", nop);
  calls.Register({0x1000, 0x0000}, "first", nop);
  calls.Register({0x1000, 0x01FF}, "last", nop);
  calls.Register({0x1020, 0x0000}, "above", nop);
  calls.UnregisterBlock(0x1000, 0x20);
  EXPECT_TRUE(calls.Has({0x0FFF, 0x000F}));
  EXPECT_FALSE(calls.Has({0x1000, 0x0000}));
  EXPECT_FALSE(calls.Has({0x1000, 0x01FF}));
  EXPECT_TRUE(calls.Has({0x1020, 0x0000}));
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(FarCallsTest, EntryMayUnregisterItselfWhileRunning) {
  FarCalls calls;
  std::string captured = "still alive";
  std::string seen;
  calls.Register({0x1000, 0}, "self", [&calls, captured, &seen](Machine&, FarPtr) {
    calls.Unregister({0x1000, 0});
    seen = captured;  // uses the entry's own state after the unregister
  });
  calls.Call(machine_, {0x1000, 0}, {});
  EXPECT_EQ(seen, "still alive");
  EXPECT_FALSE(calls.Has({0x1000, 0}));
}

}  // namespace
}  // namespace pc98
