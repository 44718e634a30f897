#include "pc98/machine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

class Resident : public Program {
 public:
  int Main(Machine& m, const std::vector<std::string>&) override {
    m.memory().SetByte({m.processes().CurrentPsp(), 0x100}, 1);
    m.processes().KeepResident(0, 0x20);
  }
};

class NoInput : public InputSource {
 public:
  void Idle(Machine&) override {}
};

// Each part of the machine dirtied on its own: the comparison sees it, and
// the restore puts it back so that the machine equals a fresh one.
TEST(MachineTest, RestoreMakesADirtiedMachineEqualAFreshOne) {
  NoInput input;
  struct Case {
    const char* part;
    std::function<void(Machine&)> dirty;
  };
  const Case cases[] = {
      {"memory",
       [](Machine& m) {
         m.memory().SetByte({0x8000, 0x10}, 7);
       }},
      {"memory", [](Machine& m) { m.dosMemory().Allocate(0x100, 0x0008); }},
      {"memory", [](Machine& m) { m.console().Write("text"); }},
      {"far entries",
       [](Machine& m) {
         m.farCalls().Register({0x2000, 0}, "entry", [](Machine&, FarPtr) {});
       }},
      {"files", [](Machine& m) { m.files().MapDrive(1, std::filesystem::temp_directory_path()); }},
      {"files", [](Machine& m) { m.files().faults().FailOpen("*", 5); }},
      {"pending I/O result", [](Machine& m) { m.ioStatus().Set(5); }},
      {"clock", [](Machine& m) { m.clock().Wait(100); }},
      {"console", [](Machine& m) { m.console().GotoXY(10, 5); }},
      {"console", [](Machine& m) { m.console().SelectTextMode(1); }},
      {"keyboard",
       [](Machine& m) {
         m.keyboard().Push({'a', 0, kShiftBit});
       }},
      {"keyboard",
       [](Machine& m) {
         m.keyboard().Push({'a', 0, kShiftBit});
         m.keyboard().ReadByte();
       }},
      {"mouse", [](Machine& m) { m.mouse().MoveTo(100, 100); }},
      {"mouse",
       [](Machine& m) {
         m.Int33({1, 0, 0, 0});
       }},
      {"programs", [](Machine& m) { m.processes().Register("NEW", 0x10, nullptr); }},
      // Its block stays in the arena, so memory differs first.
      {"memory",
       [](Machine& m) {
         m.processes().Register("TSR", 0x40, [] { return std::make_unique<Resident>(); });
         m.processes().Exec("TSR", "");
       }},
      {"input source", [&input](Machine& m) { m.SetInputSource(&input); }},
  };
  for (const Case& c : cases) {
    const Machine fresh;
    Machine used;
    used.SetRestorePoint();
    c.dirty(used);
    const util::Status dirtied = CompareMachines(fresh, used);
    EXPECT_EQ(dirtied.message(), std::string("the machines differ in their ") + c.part);
    used.Restore();
    EXPECT_TRUE(CompareMachines(fresh, used).ok()) << c.part << ": " << CompareMachines(fresh, used).message();
    c.dirty(used);  // the point serves again
    used.Restore();
    EXPECT_TRUE(CompareMachines(fresh, used).ok()) << c.part << " again";
  }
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
