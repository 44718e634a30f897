#include "pc98/processes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pc98/machine.h"
#include "pc98/screen_dump.h"

namespace pc98 {
namespace {

using Body = std::function<int(Machine&, const std::vector<std::string>&)>;

class TestProgram : public Program {
 public:
  TestProgram(Body body, bool* destroyed) : body_(std::move(body)), destroyed_(destroyed) {}
  ~TestProgram() override {
    if (destroyed_) *destroyed_ = true;
  }
  int Main(Machine& machine, const std::vector<std::string>& args) override { return body_(machine, args); }

 private:
  Body body_;
  bool* destroyed_;
};

class ProcessesTest : public ::testing::Test {
 protected:
  void Add(const std::string& name, uint16_t paragraphs, Body body, bool* destroyed = nullptr) {
    machine_.processes().Register(name, paragraphs,
                                  [body, destroyed] { return std::make_unique<TestProgram>(body, destroyed); });
  }
  std::vector<McbInfo> Arena() { return machine_.dosMemory().Walk(); }
  Processes& processes() { return machine_.processes(); }
  Memory& memory() { return machine_.memory(); }

  Machine machine_;
};

TEST_F(ProcessesTest, UnknownProgramIsFileNotFound) { EXPECT_EQ(processes().Exec("NOSUCH", "").dosError, 2); }

TEST_F(ProcessesTest, ExecLaysOutPspEnvironmentAndTailAndFreesAllAtTheEnd) {
  const std::vector<McbInfo> before = Arena();
  bool ran = false;
  Add("Prog", 0x40, [&](Machine& m, const std::vector<std::string>& args) {
    ran = true;
    const uint16_t psp = m.processes().CurrentPsp();
    const Memory& mem = m.memory();
    EXPECT_EQ(args, (std::vector<std::string>{"1234", "5678", "x"}));
    EXPECT_EQ(mem.Byte({psp, 0}), 0xCD);
    EXPECT_EQ(mem.Byte({psp, 1}), 0x20);
    EXPECT_EQ(mem.Word({psp, 2}), psp + 0x50);
    EXPECT_EQ(m.processes().ParentPsp(psp), 0);
    EXPECT_EQ(mem.Byte({psp, 0x80}), 13);
    EXPECT_EQ(mem.String({psp, 0x80}, 127), " 1234  5678\tx");
    EXPECT_EQ(mem.Byte({psp, 0x80 + 14}), 0x0D);
    EXPECT_EQ(Processes::ImageSegment(psp), psp + 0x10);

    uint16_t env = mem.Word({psp, 0x2C});
    std::string text(64, '\0');
    mem.Read({env, 0}, text.data(), text.size());
    const std::string expected = std::string("COMSPEC=A:\\COMMAND.COM\0\0\1\0A:\\PROG.EXE\0", 38);
    EXPECT_EQ(text.substr(0, expected.size()), expected);

    int owned = 0;
    for (const McbInfo& mcb : m.dosMemory().Walk()) {
      if (mcb.owner != psp) continue;
      ++owned;
      if (mcb.blockSeg() == psp) {
        EXPECT_EQ(mcb.paragraphs, 0x50);
        EXPECT_EQ(mcb.name, "PROG");
      }
    }
    EXPECT_EQ(owned, 2);
    m.dosMemory().Allocate(0x100, psp);  // a block of its own, freed at the end too
    return 0x1FF;
  });
  ExecResult r = processes().Exec("prog", " 1234  5678\tx");
  ASSERT_TRUE(ran);
  EXPECT_EQ(r.exitCode, 0xFF) << "the low byte";
  EXPECT_FALSE(r.faulted);
  EXPECT_FALSE(r.resident);
  EXPECT_EQ(processes().CurrentPsp(), 0);
  std::vector<McbInfo> after = Arena();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[0].owner, 0);
  EXPECT_EQ(after[0].paragraphs, before[0].paragraphs);
}

TEST_F(ProcessesTest, ExitCodesAndIoStatusAcrossANestedExec) {
  Add("CHILD", 0x10, [](Machine& m, const std::vector<std::string>& args) -> int {
    EXPECT_EQ(m.ioStatus().pending(), 0) << "a program starts with no pending result";
    m.ioStatus().Set(101);
    if (!args.empty() && args[0] == "exit") m.processes().Exit(0x107);
    return 3;
  });
  uint16_t parentPsp = 0;
  std::vector<int> codes;
  Add("PARENT", 0x10, [&](Machine& m, const std::vector<std::string>&) {
    parentPsp = m.processes().CurrentPsp();
    m.ioStatus().Set(2);
    codes.push_back(m.processes().Exec("CHILD", "").exitCode);
    codes.push_back(m.processes().Exec("CHILD", " exit").exitCode);
    EXPECT_EQ(m.ioStatus().pending(), 2) << "the parent's result comes back";
    return 0;
  });
  EXPECT_EQ(processes().Exec("PARENT", "").exitCode, 0);
  EXPECT_EQ(codes, (std::vector<int>{3, 7}));
  EXPECT_NE(parentPsp, 0);
}

TEST_F(ProcessesTest, ChildSeesItsParent) {
  uint16_t parentPsp = 0, childParent = 0;
  Add("CHILD", 0x10, [&](Machine& m, const std::vector<std::string>&) {
    childParent = m.processes().ParentPsp(m.processes().CurrentPsp());
    return 0;
  });
  Add("PARENT", 0x10, [&](Machine& m, const std::vector<std::string>&) {
    parentPsp = m.processes().CurrentPsp();
    m.processes().Exec("CHILD", "");
    return 0;
  });
  processes().Exec("PARENT", "");
  EXPECT_EQ(childParent, parentPsp);
}

// The resident program's life: it stays with its far entry, its block is
// handed to the host by writing the MCB owner, and it goes when the host
// ends and DOS frees what the host owns.
TEST_F(ProcessesTest, ResidentProgramLivesUntilItsBlockIsFreed) {
  const uint16_t freeBefore = machine_.dosMemory().LargestFree();
  bool residentDestroyed = false;
  uint16_t tsrPsp = 0;
  int calls = 0;
  Add(
      "TSR", 0x80,
      [&](Machine& m, const std::vector<std::string>&) -> int {
        tsrPsp = m.processes().CurrentPsp();
        m.farCalls().Register({Processes::ImageSegment(tsrPsp), 0x10}, "tsr entry", [&](Machine&, FarPtr) { ++calls; });
        EXPECT_EQ(m.processes().ReleaseEnvironment(), 0);
        EXPECT_EQ(m.memory().Word({tsrPsp, 0x2C}), 0);
        m.processes().KeepResident(0, 0x30);
      },
      &residentDestroyed);

  Add("HOST", 0x20, [&](Machine& m, const std::vector<std::string>&) {
    ExecResult r = m.processes().Exec("TSR", "");
    EXPECT_TRUE(r.resident);
    EXPECT_EQ(m.processes().residentCount(), 1u);
    EXPECT_FALSE(residentDestroyed);
    int blocks = 0;
    for (const McbInfo& mcb : m.dosMemory().Walk()) {
      if (mcb.owner != tsrPsp) continue;
      ++blocks;
      EXPECT_EQ(mcb.blockSeg(), tsrPsp);
      EXPECT_EQ(mcb.paragraphs, 0x30) << "shrunk to what it keeps";
    }
    EXPECT_EQ(blocks, 1) << "the environment went";
    m.FarCall({Processes::ImageSegment(tsrPsp), 0x10}, {});
    EXPECT_EQ(calls, 1);
    // The resident program gives its block to its parent.
    m.memory().SetWord({static_cast<uint16_t>(tsrPsp - 1), 1}, m.processes().CurrentPsp());
    return 0;
  });
  ExecResult host = processes().Exec("HOST", "");
  EXPECT_FALSE(host.faulted) << host.fault;
  EXPECT_TRUE(residentDestroyed);
  EXPECT_EQ(processes().residentCount(), 0u);
  EXPECT_FALSE(machine_.farCalls().Has({Processes::ImageSegment(tsrPsp), 0x10}));
  EXPECT_EQ(machine_.dosMemory().LargestFree(), freeBefore);
}

TEST_F(ProcessesTest, ResidentProgramKeepsItsEnvironmentUnlessReleased) {
  uint16_t psp = 0, env = 0;
  Add("TSR", 0x20, [&](Machine& m, const std::vector<std::string>&) -> int {
    psp = m.processes().CurrentPsp();
    env = m.memory().Word({psp, 0x2C});
    m.processes().FailNextEnvironmentRelease(9);
    EXPECT_EQ(m.processes().ReleaseEnvironment(), 9);
    EXPECT_EQ(m.memory().Word({psp, 0x2C}), env) << "a refused release changes nothing";
    m.processes().KeepResident(0, 0x30);  // all of it
  });
  ExecResult r = processes().Exec("TSR", "");
  ASSERT_TRUE(r.resident);
  int owned = 0;
  for (const McbInfo& mcb : Arena()) owned += mcb.owner == psp;
  EXPECT_EQ(owned, 2);
  EXPECT_EQ(processes().residentCount(), 1u);
  // Freeing the program block by hand drops the program too.
  machine_.dosMemory().FreeOwnedBy(psp);
  EXPECT_EQ(processes().residentCount(), 0u);
}

TEST_F(ProcessesTest, RunTimeErrorStopShowsTheMessageAndEndsWithItsCode) {
  bool after = false;
  Add("STOP", 0x10, [&](Machine& m, const std::vector<std::string>&) {
    m.console().GotoXY(1, 3);
    m.processes().RunTimeError(101, {0x0000, 0x1234});
    after = true;
    return 0;
  });
  ExecResult r = processes().Exec("STOP", "");
  EXPECT_EQ(r.exitCode, 101);
  EXPECT_FALSE(r.faulted);
  EXPECT_FALSE(after);
  std::vector<std::string> screen = DumpText(memory(), machine_.screen());
  EXPECT_EQ(screen[2], "Runtime error 101 at 0000:1234.");
  EXPECT_EQ(machine_.console().cursorRow(), 4);
  EXPECT_EQ(machine_.console().cursorColumn(), 1);
}

TEST_F(ProcessesTest, FaultStopsTheProgramAndReachesTheOutermostCaller) {
  const uint16_t freeBefore = machine_.dosMemory().LargestFree();
  ExecResult inner;
  bool parentWentOn = false;
  Add("BAD", 0x10, [](Machine& m, const std::vector<std::string>&) {
    m.FarCall({0x1234, 0x5678}, {});
    return 0;
  });
  Add("HOST", 0x10, [&](Machine& m, const std::vector<std::string>&) {
    inner = m.processes().Exec("BAD", "");
    parentWentOn = true;  // the parent learns of it and ends as it likes
    return 0;
  });
  ExecResult outer = processes().Exec("HOST", "");
  EXPECT_TRUE(inner.faulted);
  EXPECT_EQ(inner.fault, "far call to 1234:5678, where no code is");
  EXPECT_TRUE(parentWentOn);
  EXPECT_TRUE(outer.faulted);
  EXPECT_EQ(outer.faultKind, FaultKind::kMachine);
  EXPECT_EQ(outer.fault, inner.fault);
  EXPECT_EQ(machine_.dosMemory().LargestFree(), freeBefore);
  EXPECT_EQ(processes().CurrentPsp(), 0);

  // The next run starts clean.
  Add("GOOD", 0x10, [](Machine&, const std::vector<std::string>&) { return 4; });
  ExecResult good = processes().Exec("GOOD", "");
  EXPECT_FALSE(good.faulted);
  EXPECT_EQ(good.exitCode, 4);
}

TEST_F(ProcessesTest, ExhaustedInputIsReportedAsSuch) {
  Add("WAITER", 0x10, [](Machine& m, const std::vector<std::string>&) { return m.keyboard().ReadByte(); });
  ExecResult r = processes().Exec("WAITER", "");
  EXPECT_TRUE(r.faulted);
  EXPECT_EQ(r.faultKind, FaultKind::kInputExhausted);
  EXPECT_EQ(r.fault, "input script exhausted");
}

TEST_F(ProcessesTest, NotEnoughMemory) {
  Add("HUGE", 0xF000, [](Machine&, const std::vector<std::string>&) { return 0; });
  const uint16_t freeBefore = machine_.dosMemory().LargestFree();
  EXPECT_EQ(processes().Exec("HUGE", "").dosError, 8);
  EXPECT_EQ(machine_.dosMemory().LargestFree(), freeBefore) << "the environment went back";
}

TEST_F(ProcessesTest, NamesAreCaseFree) {
  Add("Mouse", 0x10, [](Machine&, const std::vector<std::string>&) { return 0; });
  EXPECT_TRUE(processes().IsRegistered("MOUSE"));
  EXPECT_TRUE(processes().IsRegistered("mouse"));
  EXPECT_EQ(processes().Names(), (std::vector<std::string>{"MOUSE"}));
}

TEST_F(ProcessesTest, ExitOutsideAnyProgramIsAFault) {
  EXPECT_THROW(processes().Exit(0), MachineFault);
  EXPECT_EQ(processes().ReleaseEnvironment(), 9);
}

}  // namespace
}  // namespace pc98
