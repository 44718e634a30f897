#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "addinrt/runtime.h"
#include "addinrt/test_harness.h"

namespace addinrt {
namespace {

using testing::Ext;
using testing::Harness;
using testing::Key;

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
    if (auto at = tail.find("SEG"); at != std::string::npos)
      tail.replace(at, 3, std::to_string(h.hostSeg()));
    bool linked = false;
    pc98::FarPtr service;
    pc98::ExecResult r = h.RunWith(tail, {}, [&](Runtime& rt, bool ok) {
      linked = ok;
      service = rt.hostService();
      EXPECT_EQ(rt.linked(), ok);
      // Bound or not, HostService calls are harmless.
      rt.CursorOff();
      rt.CursorOn();
    });
    EXPECT_FALSE(r.faulted) << c.name << ": " << r.fault;
    EXPECT_EQ(linked, c.linked) << c.name;
    EXPECT_EQ(service == h.service(), c.linked) << c.name;
    // Only the bound host's procedure is called.
    const std::vector<uint16_t> expected =
        c.linked ? std::vector<uint16_t>{10, 11} : std::vector<uint16_t>{};
    EXPECT_EQ(h.codes, expected) << c.name;
  }
}

TEST(HostHandshakeTest, PointsTheTableAtTheHostAndAdoptsItsScreen) {
  Harness h;
  h.hostInfo().set_hiRes(1);
  h.hostInfo().set_textMode(0x0101);  // 20 lines, function-key line shown
  std::vector<std::string> args;
  h.RunWith("  1234   " + std::to_string(h.hostSeg()) + " extra", {},
            [&](Runtime& rt, bool ok) {
              ASSERT_TRUE(ok);
              EXPECT_EQ(rt.hostArea().segment(), h.hostSeg());
              EXPECT_EQ(rt.hostArea()[HostPointer::kLegendStringTable],
                        (pc98::FarPtr{h.hostSeg(), 0x9884}));
              EXPECT_EQ(rt.geometry().charSeg, 0xE000);
              EXPECT_EQ(rt.geometry().lines, 31);
              EXPECT_EQ(rt.console().textLines(), 20);
              EXPECT_TRUE(rt.console().functionKeyLine());
            });
}

TEST(HostHandshakeTest, TwentyLineModeKeepsTheNormalGeometry) {
  Harness h;
  h.hostInfo().set_textMode(0x0001);
  h.Run({}, [&](Runtime& rt) {
    EXPECT_EQ(rt.console().textLines(), 20);
    EXPECT_EQ(rt.geometry().lines, 25);
    rt.OpenWindow(10, 30, 5, 1);  // still moved up against line 25
    EXPECT_EQ(rt.currentArea().row, 23);
    rt.CloseWindow();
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
    rt.OpenWindow(10, 5, 6, 3);
    rt.set_current(1);
    uint8_t dbl = 0;
    EXPECT_EQ(rt.ListSelect(false, dbl, 3, items), 2);
    EXPECT_EQ(dbl, 1);
    rt.CloseWindow();
  });
}

TEST(ShowErrorTest, RingsShowsAVerifyBoxAndClosesOnlyOnACharacter) {
  Harness h;
  ColorSet error = kBuiltInColors;
  error[ColorSet::kBackGround] = 0x0004;
  h.colorTable().set_set(color_offset::kError, error);
  std::string message(100, 'm');
  for (int i = 0; i < 100; ++i) message[i] = static_cast<char>('a' + i % 26);
  h.FillScreen();
  std::vector<uint8_t> before = h.TextMemory();
  // F1 gives no character and is ignored; cursor up gives MoveUp's.
  pc98::ExecResult r = h.Run({testing::Screen(), Ext(0x62), Ext(pc98::ext::kUp)},
                             [&](Runtime& rt) {
                               rt.ShowError(message);
                               EXPECT_EQ(rt.console().bells(), 1);
                             });
  EXPECT_FALSE(r.faulted) << r.fault;
  ASSERT_EQ(h.screens.size(), 1u);
  const std::vector<std::string>& s = h.screens[0];
  // The box fills the row exactly; the message is cut so that it fits.
  EXPECT_EQ(s[21].rfind("┌──", 0), 0u) << s[21];
  EXPECT_NE(s[21].find("VERIFY"), std::string::npos);
  EXPECT_EQ(s[22], "│ " + message.substr(0, 76) + " │");
  EXPECT_EQ(h.attributes[0][22].substr(2, 2), "41");
  EXPECT_EQ(h.TextMemory(), before);

  // The cut never leaves half a double-width character.
  Harness h2;
  h2.Run({testing::Screen(), Key('x')},
         [&](Runtime& rt) { rt.ShowError(std::string(75, 'a') + Sj("あい")); });
  ASSERT_EQ(h2.screens.size(), 1u);
  EXPECT_EQ(h2.screens[0][22], "│ " + std::string(75, 'a') + " │");
}

TEST(ShowErrorTest, AFunctionKeyAloneLeavesTheBoxWaiting) {
  Harness h;
  pc98::ExecResult r = h.Run({Ext(0x62)}, [&](Runtime& rt) { rt.ShowError("x"); });
  EXPECT_TRUE(r.faulted);
  EXPECT_EQ(r.faultKind, pc98::FaultKind::kInputExhausted);
}

TEST(ReportIOErrorTest, TextsByCode) {
  struct Case { int code; const char* text; };
  const Case cases[] = {
      {100, "Error: I/O operation (Disk read)"},
      {106, "Error: I/O operation (Invalid numeric format)"},
      {2, "Error: I/O operation (2)"},
  };
  for (const Case& c : cases) {
    Harness h;
    h.Run({testing::Screen(), Key(' ')}, [&](Runtime& rt) {
      rt.machine().ioStatus().Set(c.code);
      rt.ReportIOError();
      EXPECT_EQ(rt.machine().ioStatus().pending(), 0);
      rt.ReportIOError();  // nothing pending: no box, no key
    });
    ASSERT_EQ(h.screens.size(), 1u);
    EXPECT_NE(h.screens[0][22].find(c.text), std::string::npos) << h.screens[0][22];
  }
}

TEST(ConfirmYesNoTest, AcceptsOnlyYesNoAndTheCloseKey) {
  struct Case { std::vector<pc98::ScriptEvent> keys; uint8_t answer; };
  const Case cases[] = {
      {{Key('a'), Key(0x0D), Key('y')}, 'y'},
      {{Key('N')}, 'N'},
      {{Key(0x1B)}, 0x1B},
  };
  for (const Case& c : cases) {
    Harness h;
    h.Run(c.keys, [&](Runtime& rt) { EXPECT_EQ(rt.ConfirmYesNo(20, 10, "Sure?"), c.answer); });
  }
}

TEST(CheckFileExistsTest, FindsPlainFilesOnly) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "addinrt_check_exists";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "SUB");
  std::ofstream(dir / "DATA.TXT") << "1\r\n";
  Harness h;
  h.machine().files().MapDrive(0, dir);
  h.Run({testing::Screen(), Key('x')}, [&](Runtime& rt) {
    EXPECT_TRUE(rt.CheckFileExists("A:\\DATA.TXT", true));
    EXPECT_FALSE(rt.CheckFileExists("A:\\SUB", false));
    EXPECT_FALSE(rt.CheckFileExists("A:\\NONE.TXT", true));
  });
  ASSERT_EQ(h.screens.size(), 1u);
  EXPECT_NE(h.screens[0][22].find("Error: File (A:\\NONE.TXT) not found"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace addinrt
