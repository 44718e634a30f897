#include "addinrt/reports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "addinrt/runtime.h"
#include "addinrt/test_harness.h"
#include "testing/temp_folder.h"
#include "util/shift_jis.h"

namespace addinrt {
namespace {

using testing::Ext;
using testing::Harness;
using testing::Key;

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
  pc98::ExecResult r = h.Run({testing::Screen(), Ext(0x62), Ext(pc98::ext::kUp)}, [&](Runtime& rt) {
    rt.reports().ShowError(message);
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
         [&](Runtime& rt) { rt.reports().ShowError(std::string(75, 'a') + util::Utf8ToCp932("あい")); });
  ASSERT_EQ(h2.screens.size(), 1u);
  EXPECT_EQ(h2.screens[0][22], "│ " + std::string(75, 'a') + " │");
}

TEST(ShowErrorTest, AFunctionKeyAloneLeavesTheBoxWaiting) {
  Harness h;
  pc98::ExecResult r = h.Run({Ext(0x62)}, [&](Runtime& rt) { rt.reports().ShowError("x"); });
  EXPECT_TRUE(r.faulted);
  EXPECT_EQ(r.faultKind, pc98::FaultKind::kInputExhausted);
}

TEST(ReportIOErrorTest, TextsByCode) {
  struct Case {
    int code;
    const char* text;
  };
  const Case cases[] = {
      {100, "Error: I/O operation (Disk read)"},
      {106, "Error: I/O operation (Invalid numeric format)"},
      {2, "Error: I/O operation (2)"},
  };
  for (const Case& c : cases) {
    Harness h;
    h.Run({testing::Screen(), Key(' ')}, [&](Runtime& rt) {
      rt.machine().ioStatus().Set(c.code);
      rt.reports().ReportIOError();
      EXPECT_EQ(rt.machine().ioStatus().pending(), 0);
      rt.reports().ReportIOError();  // nothing pending: no box, no key
    });
    ASSERT_EQ(h.screens.size(), 1u);
    EXPECT_NE(h.screens[0][22].find(c.text), std::string::npos) << h.screens[0][22];
  }
}

TEST(ConfirmYesNoTest, AcceptsOnlyYesNoAndTheCloseKey) {
  struct Case {
    std::vector<pc98::ScriptEvent> keys;
    uint8_t answer;
  };
  const Case cases[] = {
      {{Key('a'), Key(0x0D), Key('y')}, 'y'},
      {{Key('N')}, 'N'},
      {{Key(0x1B)}, 0x1B},
  };
  for (const Case& c : cases) {
    Harness h;
    h.Run(c.keys, [&](Runtime& rt) { EXPECT_EQ(rt.reports().ConfirmYesNo(20, 10, "Sure?"), c.answer); });
  }
}

TEST(CheckFileExistsTest, FindsPlainFilesOnly) {
  const kxtest::TempFolder folder("check_exists");
  const std::filesystem::path dir = folder.path();
  std::filesystem::create_directories(dir / "SUB");
  std::ofstream(dir / "DATA.TXT") << "1\r\n";
  Harness h;
  h.machine().files().MapDrive(0, dir);
  h.Run({testing::Screen(), Key('x')}, [&](Runtime& rt) {
    EXPECT_TRUE(rt.reports().CheckFileExists("A:\\DATA.TXT", true));
    EXPECT_FALSE(rt.reports().CheckFileExists("A:\\SUB", false));
    EXPECT_FALSE(rt.reports().CheckFileExists("A:\\NONE.TXT", true));
  });
  ASSERT_EQ(h.screens.size(), 1u);
  EXPECT_NE(h.screens[0][22].find("Error: File (A:\\NONE.TXT) not found"), std::string::npos);
}

}  // namespace
}  // namespace addinrt
