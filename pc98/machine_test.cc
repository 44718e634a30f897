#include "pc98/machine.h"

#include <gtest/gtest.h>

namespace pc98 {
namespace {

TEST(MachineTest, ScreenAndMouseFollowTheOptions) {
  struct Case {
    bool hiRes;
    int maxX, maxY, lines;
  };
  for (Case c : {Case{false, 639, 399, 25}, Case{true, 1119, 749, 31}}) {
    Machine m(MachineOptions{c.hiRes, true, true});
    EXPECT_EQ(m.screen().lines, c.lines);
    EXPECT_EQ(m.Int33({0, 0, 0, 0}).ax & 1, 1);
    m.mouse().MoveTo(5000, 5000);
    EXPECT_EQ(m.mouse().x(), c.maxX);
    EXPECT_EQ(m.mouse().y(), c.maxY);
  }
  Machine none(MachineOptions{false, false, true});
  EXPECT_EQ(none.Int33({0, 0, 0, 0}).ax, 0) << "no driver answers";
}

TEST(MachineTest, FaultsAndMissingInput) {
  Machine m;
  try {
    m.Fault("broken");
    FAIL();
  } catch (const MachineFault& f) {
    EXPECT_EQ(f.kind(), FaultKind::kMachine);
    EXPECT_STREQ(f.what(), "broken");
  }
  try {
    m.keyboard().KeyAvailable();
    FAIL();
  } catch (const MachineFault& f) {
    EXPECT_EQ(f.kind(), FaultKind::kInputExhausted);
  }
  m.clock().Wait(10);  // no source: time passes, nothing else
  EXPECT_EQ(m.clock().NowMs(), 10u);
}

// A source whose person has gone: a wait for a key is cut short.
class EndedSource : public InputSource {
 public:
  explicit EndedSource(bool ended) : ended_(ended) {}
  void Idle(Machine&) override { throw MachineFault(FaultKind::kInputExhausted, "gone"); }
  bool Ended() const override { return ended_; }

 private:
  bool ended_;
};

TEST(MachineTest, AWaitCutShortByTheEndOfInputAnswersFalse) {
  Machine m;
  EndedSource gone(true);
  m.SetInputSource(&gone);
  bool after = false;
  EXPECT_FALSE(m.RunWhileInputLasts([&] {
    m.keyboard().KeyAvailable();
    after = true;
  }));
  EXPECT_FALSE(after);
  EXPECT_TRUE(m.RunWhileInputLasts([] {}));
  // A script that ran out is no person gone, and another fault goes on.
  EndedSource exhausted(false);
  m.SetInputSource(&exhausted);
  EXPECT_THROW(m.RunWhileInputLasts([&] { m.keyboard().KeyAvailable(); }), MachineFault);
  m.SetInputSource(&gone);
  EXPECT_THROW(m.RunWhileInputLasts([&] { m.Fault("broken"); }), MachineFault);
}

}  // namespace
}  // namespace pc98
