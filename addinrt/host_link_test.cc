#include "addinrt/host_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addinrt/runtime.h"
#include "addinrt/test_harness.h"

namespace addinrt {
namespace {

using testing::Harness;

TEST(HostHandshakeTest, RefusesWhatIsNotTheExpectedHost) {
  struct Case {
    const char* name;
    std::string tail;  // "" means the good arguments
    uint8_t versionChar;
    const char* version;
    bool linked;
  };
  const Case cases[] = {
      {"good", "", '1', "ver. 5.3", true},
      {"no arguments", " ", '1', "ver. 5.3", false},
      {"one argument", " 1234", '1', "ver. 5.3", false},
      {"first not a number", " 12x4 SEG", '1', "ver. 5.3", false},
      {"second not a number", " 1234 ?", '1', "ver. 5.3", false},
      {"version character 2", "", '2', "ver. 5.3", false},
      {"other version", "", '1', "ver. 5.2", false},
  };
  for (const Case& c : cases) {
    Harness h;
    h.hostInfo().set_versionChar(c.versionChar);
    h.hostInfo().set_version(c.version);
    std::string tail = c.tail.empty() ? h.Arguments() : c.tail;
    if (auto at = tail.find("SEG"); at != std::string::npos) tail.replace(at, 3, std::to_string(h.hostSeg()));
    bool linked = false;
    pc98::FarPtr service;
    pc98::ExecResult r = h.RunWith(tail, {}, [&](Runtime& rt, bool ok) {
      linked = ok;
      service = rt.link().hostService();
      EXPECT_EQ(rt.link().linked(), ok);
      // Bound or not, HostService calls are harmless.
      rt.keys().CursorOff();
      rt.keys().CursorOn();
    });
    EXPECT_FALSE(r.faulted) << c.name << ": " << r.fault;
    EXPECT_EQ(linked, c.linked) << c.name;
    EXPECT_EQ(service == h.service(), c.linked) << c.name;
    // Only the bound host's procedure is called.
    const std::vector<uint16_t> expected = c.linked ? std::vector<uint16_t>{10, 11} : std::vector<uint16_t>{};
    EXPECT_EQ(h.codes, expected) << c.name;
  }
}

TEST(HostHandshakeTest, PointsTheTableAtTheHostAndAdoptsItsScreen) {
  Harness h;
  h.hostInfo().set_hiRes(1);
  h.hostInfo().set_textMode(0x0101);  // 20 lines, function-key line shown
  std::vector<std::string> args;
  h.RunWith("  1234   " + std::to_string(h.hostSeg()) + " extra", {}, [&](Runtime& rt, bool ok) {
    ASSERT_TRUE(ok);
    EXPECT_EQ(rt.link().hostArea().segment(), h.hostSeg());
    EXPECT_EQ(rt.link().hostArea()[HostPointer::kLegendStringTable], (pc98::FarPtr{h.hostSeg(), 0x9884}));
    EXPECT_EQ(rt.windows().geometry().charSeg, 0xE000);
    EXPECT_EQ(rt.windows().geometry().lines, 31);
    EXPECT_EQ(rt.console().textLines(), 20);
    EXPECT_TRUE(rt.console().functionKeyLine());
  });
}

TEST(HostHandshakeTest, TwentyLineModeKeepsTheNormalGeometry) {
  Harness h;
  h.hostInfo().set_textMode(0x0001);
  h.Run({}, [&](Runtime& rt) {
    EXPECT_EQ(rt.console().textLines(), 20);
    EXPECT_EQ(rt.windows().geometry().lines, 25);
    rt.windows().OpenWindow(10, 30, 5, 1);  // still moved up against line 25
    EXPECT_EQ(rt.windows().currentArea().row, 23);
    rt.windows().CloseWindow();
  });
}

TEST(HostServiceTest, BlockReferencesWordsInTheProgramsOwnMemory) {
  Harness h;
  uint16_t imageSeg = 0;
  h.onService = [&](ServiceArgsView a) {
    if (a.code() != kServiceList) return;
    EXPECT_EQ(a.columns(), 1);
    EXPECT_EQ(a.count(), 3);
    EXPECT_EQ(a.top().seg, imageSeg);
    EXPECT_EQ(a.key().seg, imageSeg);
    EXPECT_EQ(a.base().seg, imageSeg);
    EXPECT_EQ(a.memory().Word(a.current()), 1);
    EXPECT_EQ(a.area(), (ScreenArea{11, 6, 3, 6}));
    EXPECT_EQ(a.listOptions(), (ListOptions{1, 1, 0, 1}));
    // Answer as a resident handler would: item 2 by double click.
    a.memory().SetWord(a.current(), 2);
    a.memory().SetWord(a.key(), 0x0D0D);
    a.memory().SetByte(a.doubleClick(), 1);
  };
  h.Run({testing::Idle()}, [&](Runtime& rt) {
    imageSeg = pc98::Processes::ImageSegment(rt.machine().processes().CurrentPsp());
    ItemList items(4);
    for (const char* t : {"one", "two", "six"}) items.Add(t);
    rt.windows().OpenWindow(10, 5, 6, 3);
    rt.windows().listPosition().current = 1;
    uint8_t dbl = 0;
    EXPECT_EQ(rt.lists().ListSelect(false, dbl, 3, items), 2);
    EXPECT_EQ(dbl, 1);
    rt.windows().CloseWindow();
  });
}

}  // namespace
}  // namespace addinrt
