#include "mouse/mouse_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mouse/test_host.h"
#include "pc98/screen_dump.h"

namespace mouse {
namespace {

using testing::TestHost;

// The blocks of the arena that belong to `owner`.
std::vector<pc98::McbInfo> OwnedBy(pc98::Machine& machine, uint16_t owner) {
  std::vector<pc98::McbInfo> owned;
  for (const pc98::McbInfo& b : machine.dosMemory().Walk()) {
    if (b.owner == owner) owned.push_back(b);
  }
  return owned;
}

// Far entries registered inside a memory block.
int EntriesIn(pc98::Machine& machine, uint16_t seg, uint16_t paragraphs) {
  int n = 0;
  for (uint32_t p = uint32_t{seg} << 4; p < (uint32_t{seg} + paragraphs) << 4; ++p) {
    if (machine.farCalls().Has({static_cast<uint16_t>(p >> 4), static_cast<uint16_t>(p & 15)})) ++n;
  }
  return n;
}

bool ScreenShows(pc98::Machine& machine, const std::string& text) {
  for (const std::string& line : pc98::DumpText(machine.memory(), machine.screen())) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(MouseInstallTest, RefusedStartsEndSilentlyAndChangeNothing) {
  struct Case {
    const char* name;
    std::string tail;  // "" for the host's own
    char versionChar = '1';
  };
  const Case cases[] = {
      {"no arguments", " "},
      {"one argument", " 1234"},
      {"second argument not a number", " 1234 12x"},
      {"first argument not a number", " x 4096"},
      {"version character 2", "", '2'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    host.info().set_versionChar(static_cast<uint8_t>(c.versionChar));
    const uint64_t before = host.machine.clock().NowMs();
    pc98::ExecResult r = host.RunMouse(c.tail.empty() ? host.Tail() : c.tail);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(r.resident);
    EXPECT_EQ(host.slot(), host.hostService);
    EXPECT_EQ(host.info().exitHook(), host.hostExit);
    EXPECT_EQ(host.machine.clock().NowMs(), before);
    EXPECT_FALSE(ScreenShows(host.machine, "MOUSE"));
    EXPECT_EQ(host.machine.processes().residentCount(), 0u);
  }
}

TEST(MouseInstallTest, WithoutADriverItSaysSoPausesAndHooksNothing) {
  TestHost host(pc98::MachineOptions{.mouseDriver = false});
  const uint64_t before = host.machine.clock().NowMs();
  pc98::ExecResult r = host.RunMouse();
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(r.resident);
  EXPECT_TRUE(ScreenShows(host.machine, "MOUSE.SYS not installed."));
  EXPECT_EQ(host.machine.console().cursorColumn(), 1);  // the line end
  EXPECT_EQ(host.machine.clock().NowMs() - before, 500u);
  EXPECT_EQ(host.slot(), host.hostService);
  EXPECT_EQ(host.info().exitHook(), host.hostExit);
  EXPECT_EQ(host.machine.processes().residentCount(), 0u);
  for (const pc98::McbInfo& b : host.machine.dosMemory().Walk()) EXPECT_NE(b.name, "MOUSE");
}

TEST(MouseInstallTest, RefusedEnvironmentReleaseHooksNothing) {
  TestHost host;
  host.machine.processes().FailNextEnvironmentRelease(9);
  pc98::ExecResult r = host.RunMouse();
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(r.resident);
  EXPECT_EQ(host.slot(), host.hostService);
  EXPECT_EQ(host.info().exitHook(), host.hostExit);
}

TEST(MouseInstallTest, InstallsIntoBothSlotsAndStaysResidentAlone) {
  TestHost host;
  host.machine.Int33({1, 0, 0, 0});  // someone showed the driver's pointer
  host.machine.mouse().MoveTo(200, 100);

  pc98::ExecResult r = host.RunMouse();
  ASSERT_TRUE(r.resident);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(host.machine.mouse().pointerShown());
  EXPECT_EQ(host.machine.mouse().x(), 0);
  EXPECT_EQ(host.machine.mouse().y(), 0);

  // One block, the whole of it, without its environment.
  std::vector<pc98::McbInfo> blocks;
  for (const pc98::McbInfo& b : host.machine.dosMemory().Walk()) {
    if (b.owner != 0 && b.owner != host.hostPsp) blocks.push_back(b);
  }
  ASSERT_EQ(blocks.size(), 1u);
  const uint16_t psp = blocks[0].blockSeg();
  EXPECT_EQ(blocks[0].owner, psp);
  EXPECT_EQ(blocks[0].paragraphs, 0x10 + kImageParagraphs);
  EXPECT_EQ(host.machine.memory().Word({psp, 0x2C}), 0);

  const uint16_t image = pc98::Processes::ImageSegment(psp);
  EXPECT_EQ(host.slot(), (pc98::FarPtr{image, kServiceEntryOffset}));
  EXPECT_EQ(host.info().exitHook(), (pc98::FarPtr{image, kExitEntryOffset}));
  // Nothing else of MOUSE can be reached.
  EXPECT_EQ(EntriesIn(host.machine, psp, blocks[0].paragraphs), 2);
  EXPECT_EQ(host.hostServiceCalls, 0);
}

TEST(MouseExitTest, UnhooksResetsTheDriverHandsOverItsBlockAndChains) {
  TestHost host;
  ASSERT_TRUE(host.RunMouse().resident);
  uint16_t mousePsp = 0;
  for (const pc98::McbInfo& b : host.machine.dosMemory().Walk()) {
    if (b.name == "MOUSE") mousePsp = b.blockSeg();
  }
  ASSERT_NE(mousePsp, 0);
  // A press the driver is still counting, and a narrowed range.
  host.machine.mouse().SetButton(0, true);
  host.machine.Int33({0x10, 0, 0, 100});

  host.CallExitHook();
  EXPECT_EQ(host.hostExitCalls, 1);
  EXPECT_EQ(host.hostExitArgs, (pc98::FarPtr{host.callerSeg, TestHost::kArgs}));
  EXPECT_EQ(host.slot(), host.hostService);
  bool handedOver = false;
  for (const pc98::McbInfo& b : OwnedBy(host.machine, host.hostPsp)) {
    handedOver = handedOver || b.blockSeg() == mousePsp;
  }
  EXPECT_TRUE(handedOver);
  EXPECT_EQ(host.machine.Int33({0x05, 0, 0, 0}).bx, 0);  // reset emptied the counts
  host.machine.mouse().MoveTo(600, 0);
  EXPECT_EQ(host.machine.mouse().x(), 600);  // and the ranges

  // The host ends: DOS frees what it owns, MOUSE with it.
  host.machine.dosMemory().FreeOwnedBy(host.hostPsp);
  EXPECT_EQ(host.machine.processes().residentCount(), 0u);
  EXPECT_FALSE(host.machine.farCalls().Has({pc98::Processes::ImageSegment(mousePsp), 0}));
  for (const pc98::McbInfo& b : host.machine.dosMemory().Walk()) EXPECT_EQ(b.owner, 0);
}

TEST(MouseExitTest, TwoCopiesChainAndUnwindInReverseOrder) {
  TestHost host;
  ASSERT_TRUE(host.RunMouse().resident);
  const pc98::FarPtr firstService = host.slot();
  const pc98::FarPtr firstExit = host.info().exitHook();
  ASSERT_TRUE(host.RunMouse().resident);
  ASSERT_NE(host.slot(), firstService);
  ASSERT_NE(host.info().exitHook(), firstExit);

  // Calls reach the newer copy only.
  testing::Call list;
  host.Serve(list);
  EXPECT_EQ(host.hostServiceCalls, 0);

  host.CallExitHook();
  EXPECT_EQ(host.hostExitCalls, 1);
  EXPECT_EQ(host.slot(), host.hostService);
  int mouseBlocks = 0;
  for (const pc98::McbInfo& b : host.machine.dosMemory().Walk()) {
    if (b.name == "MOUSE") {
      ++mouseBlocks;
      EXPECT_EQ(b.owner, host.hostPsp);
    }
  }
  EXPECT_EQ(mouseBlocks, 2);
  host.machine.dosMemory().FreeOwnedBy(host.hostPsp);
  EXPECT_EQ(host.machine.processes().residentCount(), 0u);
}

}  // namespace
}  // namespace mouse
