#include "prmconv/prmconv_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "addinrt/test_harness.h"
#include "testing/temp_folder.h"

namespace prmconv {
namespace {

namespace fs = std::filesystem;
using addinrt::testing::Harness;
using addinrt::testing::Key;
using addinrt::testing::Screen;
using addinrt::testing::Typed;
using pc98::ScriptEvent;

constexpr uint8_t kCR = 0x0D, kESC = 0x1B, kClearField = 0x06;

// PRMCONV started by a host whose drive A: is a fresh folder with the
// fixtures.
class ConverterTest : public ::testing::Test {
 protected:
  ConverterTest() {
    fs::create_directories(dir_ / "WORK");
    fs::create_directories(dir_ / "SUB");
    for (const char* n : {"PRM53.PRM", "DPM53.DPM", "PRM50.PRM", "ODD.PRM", "BADNUM.PRM", "ONE.DAT", "TWO.DAT"}) {
      fs::copy_file(fs::path(KX_SOURCE_DIR) / "prmconv" / "testdata" / n, dir_ / n);
    }
    fs::copy_file(dir_ / "PRM53.PRM", dir_ / "SUB" / "PICK.PRM");
    h_.machine().files().MapDrive(0, dir_);
    const auto info = h_.hostInfo();
    info.set_prmTag("PRM file");
    info.set_dpmTag("DPM file");
    info.set_workDirectory("A:\\WORK\\");
    addinrt::KeyTableView(h_.memory(), h_.area()[addinrt::HostPointer::kKeyTable]).set_codes(addinrt::kBuiltInKeys);
    h_.machine().processes().Register("PRMCONV", kImageParagraphs, MakeProgram);
  }

  int Run(std::vector<ScriptEvent> keys) {
    pc98::ScriptedInput input(std::move(keys));
    input.SetScreenHook([this] { h_.screens.push_back(h_.Dump()); });
    h_.machine().SetInputSource(&input);
    const pc98::ExecResult r = h_.machine().processes().Exec("PRMCONV", h_.Arguments());
    h_.machine().SetInputSource(nullptr);
    EXPECT_FALSE(r.faulted) << r.fault;
    return r.exitCode;
  }

  static std::vector<ScriptEvent> Keys(std::string_view typed, std::vector<ScriptEvent> then) {
    std::vector<ScriptEvent> k = Typed(typed);
    k.insert(k.end(), then.begin(), then.end());
    return k;
  }

  std::vector<uint8_t> Segment() {
    std::vector<uint8_t> bytes(0x10000);
    h_.memory().Read({h_.hostSeg(), 0}, bytes.data(), bytes.size());
    return bytes;
  }
  addinrt::DataFileTableView files() {
    return addinrt::DataFileTableView(h_.memory(), h_.area()[addinrt::HostPointer::kDataFileTable]);
  }
  bool ScreenShows(size_t screen, std::string_view text) {
    if (screen >= h_.screens.size()) return false;
    for (const std::string& line : h_.screens[screen]) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  kxtest::TempFolder temp_{"prmconv_flow"};
  const fs::path dir_ = temp_.path();
  Harness h_;
};

TEST_F(ConverterTest, LoadsAFileAfterTheConfirmation) {
  for (uint8_t yes : {'Y', 'y'}) {
    files().set_count(0);
    fs::remove_all(dir_ / "WORK");
    fs::create_directories(dir_ / "WORK");
    EXPECT_EQ(Run(Keys("DPM53.DPM", {Key(kCR), Screen(), Key(yes)})), 0);
    EXPECT_TRUE(ScreenShows(h_.screens.size() - 1, "Really? (Y/N)"));
    EXPECT_EQ(files().count(), 2);
    EXPECT_EQ(files().entry(1).path(), "A:\\WORK\\ONE.DAT");
  }
}

TEST_F(ConverterTest, ABareNameGetsTheExtensionAndADirectoryOpensTheSelector) {
  // PRM53 names a missing data file: its message needs a key.
  EXPECT_EQ(Run(Keys("prm53", {Key(kCR), Key('Y'), Screen(), Key(kCR)})), 0);
  EXPECT_TRUE(ScreenShows(0, "Error: File (MISSING.DAT) not found"));
  EXPECT_EQ(files().count(), 2);

  files().set_count(0);
  EXPECT_EQ(Run(Keys("SUB", {Key(kCR), Screen(), Key('P'), Key(kCR), Key('Y'), Key(kCR)})), 0);
  EXPECT_TRUE(ScreenShows(1, "PICK.PRM"));
  EXPECT_TRUE(ScreenShows(1, "A:\\SUB\\*.PRM"));
  EXPECT_EQ(files().count(), 2);
}

TEST_F(ConverterTest, EveryNoAndCancelLeavesTheHostAsItWas) {
  const auto before = Segment();
  const std::vector<std::vector<ScriptEvent>> runs = {
      {Key(kESC)},                   // close at FILENAME
      {Key(kClearField), Key(kCR)},  // empty text
      Keys("DPM53.DPM", {Key(kCR), Key('N')}),
      Keys("DPM53.DPM", {Key(kCR), Key('n')}),
      Keys("DPM53.DPM", {Key(kCR), Key(kESC)}),  // the close-window key
      Keys("SUB", {Key(kCR), Key(kESC)}),        // cancel in the selector
  };
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(Run(runs[i]), 0) << i;
    EXPECT_EQ(Segment(), before) << i;
  }
  EXPECT_FALSE(fs::exists(dir_ / "WORK" / "ONE.DAT"));
}

TEST_F(ConverterTest, ShowsWhyNothingWasLoaded) {
  const auto before = Segment();
  EXPECT_EQ(Run(Keys("NOPE", {Key(kCR), Screen(), Key(kCR)})), 0);
  EXPECT_TRUE(ScreenShows(0, "Error: File (A:\\NOPE.PRM) not found"));
  EXPECT_FALSE(ScreenShows(0, "Really?"));

  EXPECT_EQ(Run(Keys("ODD.PRM", {Key(kCR), Key('Y'), Screen(), Key(kCR)})), 0);
  EXPECT_TRUE(ScreenShows(1, "Error: Incompatible .PRM/.DPM file(A:\\ODD.PRM)"));
  EXPECT_EQ(Segment(), before);
}

TEST_F(ConverterTest, AReadErrorIsShownAndTheFileStillCountsAsLoaded) {
  EXPECT_EQ(Run(Keys("BADNUM", {Key(kCR), Key('Y'), Screen(), Key(kCR)})), 0);
  EXPECT_TRUE(ScreenShows(0, "Error: I/O operation (Invalid numeric format)"));
  EXPECT_FALSE(ScreenShows(0, "Incompatible"));
  EXPECT_EQ(files().count(), 1);
}

TEST_F(ConverterTest, AVersion50FileIsConverted) {
  EXPECT_EQ(Run(Keys("PRM50", {Key(kCR), Key('Y'), Key(kCR)})), 0);
  EXPECT_EQ(files().count(), 2);
  EXPECT_EQ(files().entry(1).plotType(), 30);
}

}  // namespace
}  // namespace prmconv
