#include "host/host_program.h"

#include <gtest/gtest.h>

#include <sstream>

#include "addinrt/service_args.h"
#include "host/add_ins.h"
#include "host/testing/hosttest_program.h"
#include "pc98/key_script.h"
#include "pc98/machine.h"
#include "state/host_segment.h"

namespace host {
namespace {

RunCommand RunOf(const std::string& name, const std::string& keys, bool screen = false) {
  RunCommand r;
  r.name = name;
  pc98::KeyScript s = pc98::ParseKeyScript(keys, pc98::kNormalScreen);
  EXPECT_TRUE(s.ok()) << s.error();
  r.script = s.value();
  r.screen = screen;
  r.report = true;
  return r;
}

// Calls HostService through the slot as the runtime does, with code 10 and
// the key word in its own image, and ends with that word as its exit code.
class ServiceCaller : public pc98::Program {
 public:
  int Main(pc98::Machine& m, const std::vector<std::string>& args) override {
    uint16_t seg = static_cast<uint16_t>(std::stoi(args[1]));
    pc98::FarPtr slot = m.memory().Pointer({seg, addinrt::HostOffset(addinrt::HostPointer::kHostServiceSlot)});
    uint16_t image = pc98::Processes::ImageSegment(m.processes().CurrentPsp());
    addinrt::ServiceArgsView block(m.memory(), {image, 0x100});
    block.set_code(addinrt::kServiceCursorOff);
    block.set_key({image, 0x200});
    m.memory().SetWord({image, 0x200}, 0);
    m.FarCall(slot, block.base());
    return m.memory().Word({image, 0x200});
  }
};

class HostProgramTest : public ::testing::Test {
 protected:
  HostProgramTest() {
    machine_.files().MapDrive(0, KX_SOURCE_DIR "/host");
    kxtest::RegisterHostTest();
    RegisterAddIns(machine_.processes());
    machine_.processes().Register("SVCTEST", 0x40, [] { return std::make_unique<ServiceCaller>(); });
    machine_.processes().Register(HostProgram::kName, HostProgram::kImageParagraphs,
                                  [this] { return std::make_unique<HostProgram>(config_, frontEnd_, out_, outcome_); });
    config_.workDirectory = "A:\\";
  }

  pc98::ExecResult Live(std::vector<HostCommand> commands) {
    config_.commands = std::move(commands);
    return machine_.processes().Exec(HostProgram::kName, "");
  }
  state::HostSegment Ended() {
    // The segment as the host left it, copied into scratch memory.
    scratch_.Write({0x1000, 0}, outcome_.image.data(), outcome_.image.size());
    return state::HostSegment(scratch_, 0x1000);
  }

  pc98::Machine machine_;
  pc98::Memory scratch_;
  HostConfig config_;
  FrontEnd frontEnd_;
  HostOutcome outcome_;
  std::ostringstream out_;
};

TEST_F(HostProgramTest, WhatOneProgramWritesTheNextOneReads) {
  pc98::ExecResult r = Live({RunOf(kxtest::kHostTestName, "<CR>"), RunOf(kxtest::kHostTestName, "exit 7<CR>")});
  ASSERT_FALSE(r.faulted) << r.fault;
  EXPECT_TRUE(outcome_.failure.ok()) << outcome_.failure.message();
  EXPECT_EQ(out_.str(), "HOSTTEST exit 0\nHOSTTEST exit 7\n");
  EXPECT_EQ(outcome_.status, 7);
  state::HostSegment s = Ended();
  EXPECT_EQ(s.dataFileTable().count(), 2);
  EXPECT_EQ(s.dataFileTable().entry(2).path(), "A:\\HOSTTEST.DAT");
  EXPECT_EQ(s.dataFileTable().entry(2).yColumn(), 2);  // copied from the template
  EXPECT_EQ(s.legendStringTable().entry(1).stringText(), "HOSTTEST saw 0");
  EXPECT_EQ(s.legendStringTable().entry(2).stringText(), "HOSTTEST saw 1");
  EXPECT_EQ(s.legendStringTable().entry(2).stringWord4(), 7);
}

TEST_F(HostProgramTest, ExitCallsTheHookChainAndFreesEverything) {
  uint16_t freeBefore = machine_.dosMemory().LargestFree();
  pc98::ExecResult r =
      Live({RunOf(kxtest::kHostTestName, "resident<CR>"), ExitCommand{}, RunOf(kxtest::kHostTestName, "<CR>")});
  ASSERT_FALSE(r.faulted) << r.fault;
  EXPECT_EQ(out_.str(), "HOSTTEST exit 0\n");  // nothing runs after exit
  EXPECT_EQ(outcome_.exitProcedureCalls, 1);
  EXPECT_EQ(Ended().legendStringTable().entry(2).stringText(), "HOSTTEST exit hook");
  // The resident block went to the host and was freed with it.
  EXPECT_EQ(machine_.processes().residentCount(), 0u);
  EXPECT_EQ(machine_.dosMemory().LargestFree(), freeBefore);
  EXPECT_FALSE(machine_.farCalls().Has({pc98::Processes::ImageSegment(outcome_.psp), 0}));
}

TEST_F(HostProgramTest, HostServiceAnswersNoKey) {
  pc98::ExecResult r = Live({RunOf("SVCTEST", "")});
  ASSERT_FALSE(r.faulted) << r.fault;
  EXPECT_EQ(outcome_.status, 0);  // the key word stayed 0
  EXPECT_EQ(outcome_.serviceCalls, 1);
  EXPECT_EQ(outcome_.lastServiceCode, addinrt::kServiceCursorOff);
}

TEST_F(HostProgramTest, StateOfAnotherRunGetsThisRunsPointersAndSettings) {
  pc98::Memory m;
  state::HostSegment old(m, 0x1000);
  old.FillDefaults();
  old.hostInfo().set_exitHook({0x1234, 0});  // into a host that is gone
  old.set_serviceSlot({0x1234, 4});
  old.hostInfo().set_hiRes(1);
  old.hostInfo().set_workDirectory("Z:\\OLD\\");
  old.dataFileTable().set_count(3);
  config_.state = old.Image();
  config_.workDirectory = "A:\\WORK\\";
  pc98::ExecResult r = Live({});
  ASSERT_FALSE(r.faulted) << r.fault;
  state::HostSegment s = Ended();
  uint16_t image = pc98::Processes::ImageSegment(outcome_.psp);
  EXPECT_EQ(s.hostInfo().exitHook(), (pc98::FarPtr{image, HostProgram::kExitOffset}));
  EXPECT_EQ(s.serviceSlot(), (pc98::FarPtr{image, HostProgram::kServiceOffset}));
  EXPECT_EQ(s.hostInfo().hiRes(), 0);
  EXPECT_EQ(s.hostInfo().textMode(), 2);
  EXPECT_EQ(s.hostInfo().workDirectory(), "A:\\WORK\\");
  EXPECT_EQ(s.dataFileTable().count(), 3);  // the rest is the state's
  EXPECT_EQ(outcome_.exitProcedureCalls, 1);
}

TEST_F(HostProgramTest, ExhaustedScriptEndsTheLifeWithTheScreenFirst) {
  // The machine reports the fault at every level above the program, the
  // host included, once the host has ended.
  Live({RunOf(kxtest::kHostTestName, "abc", /*screen=*/true), RunOf(kxtest::kHostTestName, "<CR>")});
  ASSERT_FALSE(outcome_.image.empty());
  EXPECT_NE(outcome_.failure.message().find("input script exhausted"), std::string::npos) << outcome_.failure.message();
  std::string out = out_.str();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 25);
  EXPECT_NE(out.find("\nHOSTTEST"), std::string::npos);
  EXPECT_EQ(out.find("exit"), std::string::npos);
  // The host still ended properly; what the program wrote stays.
  EXPECT_EQ(outcome_.exitProcedureCalls, 1);
  EXPECT_TRUE(outcome_.saveState);
  EXPECT_EQ(Ended().dataFileTable().count(), 1);
}

TEST_F(HostProgramTest, ScreenShowsWhatTheProgramLeftThenTheHostRedraws) {
  pc98::ExecResult r = Live({RunOf(kxtest::kHostTestName, "<CR>", /*screen=*/true), ScreenCommand{}});
  ASSERT_FALSE(r.faulted) << r.fault;
  std::istringstream lines(out_.str());
  std::vector<std::string> rows;
  for (std::string l; std::getline(lines, l);) rows.push_back(l);
  ASSERT_EQ(rows.size(), 25u + 1 + 25);
  EXPECT_EQ(rows[24].rfind("HOSTTEST", 0), 0u) << rows[24];
  EXPECT_EQ(rows[25], "HOSTTEST exit 0");
  EXPECT_NE(rows[26].find("Kurvex"), std::string::npos);
  EXPECT_NE(rows[26 + 3].find(" 1 A:\\HOSTTEST.DAT"), std::string::npos) << rows[29];
  EXPECT_NE(rows[26 + 3].find("HOSTTEST", 20), std::string::npos) << rows[29];
  EXPECT_NE(rows[26 + 24].find("Work directory: A:\\"), std::string::npos) << rows[50];
}

TEST_F(HostProgramTest, RefusedSetKeepsTheStateFromBeingSaved) {
  SetCommand good{{"fitResult.fitKind=3"}}, bad{{"fitResult.fitText160=toolong"}};
  pc98::ExecResult r = Live({good, bad, DumpCommand{}});
  ASSERT_FALSE(r.faulted) << r.fault;
  EXPECT_EQ(outcome_.failure.message().rfind("set fitResult.fitText160:", 0), 0u) << outcome_.failure.message();
  EXPECT_FALSE(outcome_.saveState);
  EXPECT_EQ(out_.str(), "");  // the dump after it did not run
}

}  // namespace
}  // namespace host
