#include "calc/calc_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addinrt/runtime.h"
#include "calc/calc_file.h"
#include "calc/test_support.h"
#include "pc98/screen_dump.h"
#include "pc98/scripted_input.h"
#include "testing/file_text.h"

namespace calc {
namespace {

using addinrt::HostPointer;

// Keys of the built-in binding.
constexpr char kUp = 0x05, kDown = 0x18, kHome = 0x01, kLast = 0x06, kEsc = 0x1B;

// Just enough of the host for CALC: its data segment with the signature,
// keys, colours and tables, a service entry that answers nothing, and the
// program registered under its name.
class CalcRun : public ::testing::Test {
 protected:
  CalcRun() {
    pc98::Machine& m = t_.machine;
    hostSeg_ = m.dosMemory().Allocate(0x1000, kHostOwner);
    m.memory().Fill({hostSeg_, 0}, 0x10000, 0);
    const addinrt::HostInfoView info = Info();
    info.set_signature(addinrt::kExpectedSignature);
    info.set_version(addinrt::kExpectedVersion);
    info.set_versionChar(addinrt::kExpectedVersionChar);
    info.set_textMode(0x0002);
    info.set_workDirectory("A:\\");
    addinrt::KeyTableView(m.memory(), Ptr(HostPointer::kKeyTable)).set_codes(addinrt::kBuiltInKeys);
    const addinrt::ColorTableView colors(m.memory(), Ptr(HostPointer::kColorTable));
    for (int off = 34; off < addinrt::kColorTableSize; off += 18) {
      colors.set_set(off, addinrt::kBuiltInColors);
    }
    const pc98::FarPtr service{0xF000, 0x0010};
    m.farCalls().Register(service, "host service", [](pc98::Machine&, pc98::FarPtr) {});
    m.memory().SetPointer(Ptr(HostPointer::kHostServiceSlot), service);
    Fit().set_fitKind(-1);
    Table().entry(0).set_legend("template");
    m.processes().Register("CALC", kImageParagraphs, MakeProgram);
  }

  pc98::FarPtr Ptr(HostPointer p) const { return {hostSeg_, addinrt::HostOffset(p)}; }
  addinrt::HostInfoView Info() { return {t_.machine.memory(), Ptr(HostPointer::kHostInfo)}; }
  addinrt::DataFileTableView Table() { return {t_.machine.memory(), Ptr(HostPointer::kDataFileTable)}; }
  addinrt::FitResultView Fit() { return {t_.machine.memory(), Ptr(HostPointer::kFitResult)}; }
  addinrt::AxisTableView Axes() { return {t_.machine.memory(), Ptr(HostPointer::kAxisTable)}; }

  // Runs CALC on the keys (plain bytes; "\r" is CR) and answers its exit code.
  int Run(const std::string& keys, bool snapshotFirst = false) {
    std::vector<pc98::ScriptEvent> events;
    if (snapshotFirst) {
      pc98::ScriptEvent e;
      e.kind = pc98::ScriptEvent::Kind::kScreen;
      events.push_back(e);
    }
    for (char c : keys) {
      pc98::ScriptEvent e;
      e.key.ch = static_cast<uint8_t>(c);
      events.push_back(e);
    }
    pc98::ScriptedInput input(std::move(events));
    input.SetScreenHook([this] { screen_ = Screen(); });
    t_.machine.SetInputSource(&input);
    const pc98::ExecResult r = t_.machine.processes().Exec("CALC", " 4660 " + std::to_string(hostSeg_));
    t_.machine.SetInputSource(nullptr);
    EXPECT_FALSE(r.faulted) << r.fault;
    return r.exitCode;
  }

  std::vector<std::string> Screen() const { return pc98::DumpText(t_.machine.memory(), t_.machine.screen()); }
  std::string File(const char* name = "$CALC$.DAT") const { return kxtest::ReadFile(t_.dir.path() / name); }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find("\r\n", pos);
      EXPECT_NE(end, std::string::npos) << "line without CR LF";
      if (end == std::string::npos) break;
      lines.push_back(text.substr(pos, end - pos));
      pos = end + 2;
    }
    return lines;
  }

  static constexpr uint16_t kHostOwner = 0x0008;
  testing::MachineOnTempDrive t_;
  uint16_t hostSeg_ = 0;
  std::vector<std::string> screen_;
};

TEST_F(CalcRun, SettingsDoneWritesTheGridAndRegistersItWithoutDrawing) {
  const std::vector<std::string> before = Screen();
  EXPECT_EQ(Run("\r"), 0);
  const std::vector<std::string> lines = Lines(File());
  ASSERT_EQ(lines.size(), 2u + 101u);
  EXPECT_EQ(lines[0], "-mxX -myX");
  EXPECT_EQ(lines[1], HeadLine2(CalcSettings{}));
  EXPECT_EQ(lines[2], " 0.00000000000000E+0000,  0.00000000000000E+0000");
  EXPECT_EQ(lines[102], " 1.00000000000000E+0000,  1.00000000000000E+0000");

  ASSERT_EQ(Table().count(), 1);
  const addinrt::DataFileEntryView e = Table().entry(1);
  EXPECT_EQ(e.path(), "A:\\$CALC$.DAT");
  EXPECT_EQ(e.yExpression(), "X");
  EXPECT_EQ(e.entrySkipLines(), 2);
  EXPECT_EQ(Axes().record(3).axisReal0(), -1.0);  // scale clear is on at first
  EXPECT_EQ(Screen(), before);
}

TEST_F(CalcRun, ExitCodesOfTheFourEndItems) {
  EXPECT_EQ(Run(std::string{kUp, kUp, '\r'}), 255);
  EXPECT_EQ(Run(std::string{kUp, '\r', 'Y'}), 254);
  EXPECT_EQ(Table().count(), 1);
  std::filesystem::remove(t_.dir.path() / "$CALC$.DAT");
  EXPECT_EQ(Run(std::string{kDown, '\r'}), 0);
  EXPECT_FALSE(std::filesystem::exists(t_.dir.path() / "$CALC$.DAT"));
}

TEST_F(CalcRun, SecondRunReadsTheSettingsBackAndUpdatesTheSameEntry) {
  // Expression, divisions, both ends off, scale clear off, plot kind 2.
  const std::string edits = std::string{kHome, kDown, '\r'} + "SIN( X ) * 2\r" +
                            std::string{kDown, kDown, kDown, kDown, '\r'} + "4\r" +
                            std::string{kDown, '\r', kDown, '\r', kDown, '\r', kDown, '\r'} +
                            std::string{kDown, kDown, '\r', kLast, kUp, '\r'};
  ASSERT_EQ(Run(edits), 0);
  const std::string first = File();
  EXPECT_EQ(Lines(first)[0], "-mxX -mySIN(X)*2");
  EXPECT_EQ(Lines(first).size(), 2u + 3u);
  EXPECT_EQ(Table().entry(1).yExpression(), "SIN( X ) * 2");
  EXPECT_EQ(Table().entry(1).plotType(), 2);
  EXPECT_EQ(Axes().record(0).axisReal0(), 0.0);

  // The second run asks before it overwrites; the answer y writes the same
  // file again from the settings read back.
  EXPECT_EQ(Run(std::string{'\r', 'y'}), 0);
  EXPECT_EQ(File(), first);
  EXPECT_EQ(Table().count(), 1);
  EXPECT_EQ(Table().entry(1).yExpression(), "SIN(X)*2");
}

TEST_F(CalcRun, RefusedOverwriteGoesBackToTheDialog) {
  kxtest::WriteFile(t_.dir.path() / "$CALC$.DAT", "keep\r\n");
  // n, then the cancel key in the prompt, then quit.
  EXPECT_EQ(Run(std::string{'\r', 'n', '\r', kEsc, kDown, '\r'}), 0);
  EXPECT_EQ(File(), "keep\r\n");
  EXPECT_EQ(Table().count(), 0);
}

TEST_F(CalcRun, WidthAndEndsFollowEachOther) {
  // End 10, then width 5 (end 5), then start 2 (width 3).
  const std::string keys = std::string{kHome, kDown, kDown, kDown, '\r'} + "10\r" + std::string{kDown, '\r'} + "5\r" +
                           std::string{kUp, kUp, '\r'} + "2\r" + std::string{kLast, kUp, '\r'};
  ASSERT_EQ(Run(keys), 0);
  CalcSettings s;
  s.startX = 2;
  s.endX = 5;
  s.widthX = 3;
  EXPECT_EQ(Lines(File())[1], HeadLine2(s));
}

TEST_F(CalcRun, FitItemBuildsTheExpressionAndDoesNothingWithoutAFit) {
  // No fit: item 10 opens nothing, the next keys reach the menu.
  const std::string toFit{kLast, kUp, kUp, kUp, kUp, '\r'};
  ASSERT_EQ(Run(toFit + std::string{kDown, kDown, kDown, '\r'}), 0);
  EXPECT_EQ(Lines(File())[0], "-mxX -myX");

  Fit().set_fitKind(8);
  Fit().set_coefficient(0, -1);
  Fit().set_coefficient(1, 3);
  ASSERT_EQ(Run(toFit + std::string{'\r', kDown, kDown, kDown, '\r', 'y'}), 0);
  EXPECT_EQ(Table().entry(1).yExpression(), "-1.000000E+0000+3.000000E+0000*LN(X)");
}

TEST_F(CalcRun, FileItemSwitchesToAnEarlierFileWithItsSettings) {
  kxtest::WriteFile(t_.dir.path() / "OLD.DAT", "-mxX -myCOS(X)\r\n%CALC.ADI 1 3 2 2 1 1 7 0\r\n");
  ASSERT_EQ(Run(std::string{kHome, '\r'} + "OLD.DAT\r" + std::string{kLast, kUp, '\r', 'Y'}, true), 0);
  const std::vector<std::string> lines = Lines(File("OLD.DAT"));
  ASSERT_EQ(lines.size(), 2u + 3u);
  EXPECT_EQ(lines[0], "-mxX -myCOS(X)");
  EXPECT_EQ(lines[4], " 3.00000000000000E+0000,  3.00000000000000E+0000");
  EXPECT_EQ(Table().entry(1).path(), "A:\\OLD.DAT");
  EXPECT_EQ(Table().entry(1).plotType(), 7);
  EXPECT_FALSE(std::filesystem::exists(t_.dir.path() / "$CALC$.DAT"));

  // The menu as it first showed, with the settings read back.
  ASSERT_GE(screen_.size(), 21u);
  EXPECT_NE(screen_[5].find("ファイル名: $CALC$.DAT"), std::string::npos) << screen_[5];
  EXPECT_NE(screen_[14].find("ﾄﾞｯﾄ･ﾀｲﾌﾟ : A:直    線 －"), std::string::npos) << screen_[14];
}

}  // namespace
}  // namespace calc
