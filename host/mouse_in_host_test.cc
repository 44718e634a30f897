// MOUSE inside the host stand-in, driven by a batch as kxhost runs one.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/add_ins.h"
#include "host/batch_reader.h"
#include "host/host_program.h"
#include "mouse/text_cursor.h"
#include "pc98/machine.h"
#include "state/host_segment.h"
#include "testing/file_text.h"
#include "testing/temp_folder.h"

namespace mouse {
namespace {

namespace fs = std::filesystem;

constexpr int kRows = 25;
// A screen printed with its attributes: the text rows, then the hex rows.
struct Screen {
  std::vector<std::string> text, attrs;
  uint8_t Attr(int col, int row) const {
    return static_cast<uint8_t>(std::stoi(attrs[row - 1].substr((col - 1) * 2, 2), nullptr, 16));
  }
  bool Shows(const std::string& s) const {
    for (const std::string& line : text) {
      if (line.find(s) != std::string::npos) return true;
    }
    return false;
  }
  friend bool operator==(const Screen&, const Screen&) = default;
};

class HostBatchTest : public ::testing::Test {
 protected:
  explicit HostBatchTest(pc98::MachineOptions options = {}) : machine_(options) {
    machine_.files().MapDrive(0, dir_);
    host::RegisterAddIns(machine_.processes());
    machine_.processes().Register(host::HostProgram::kName, host::HostProgram::kImageParagraphs, [this] {
      return std::make_unique<host::HostProgram>(config_, frontEnd_, out_, outcome_);
    });
    config_.workDirectory = "A:\\";
  }
  void Write(const std::string& name, const std::string& text) { kxtest::WriteFile(dir_ / name, text); }
  std::string Read(const std::string& name) { return kxtest::ReadFile(dir_ / name); }

  void Batch(const std::string& text) {
    util::Result<host::Batch> batch = host::ParseBatch(text, machine_.screen());
    ASSERT_TRUE(batch.ok()) << batch.error();
    config_.commands = batch->commands;
    pc98::ExecResult r = machine_.processes().Exec(host::HostProgram::kName, "");
    ASSERT_FALSE(r.faulted) << r.fault;
    ASSERT_TRUE(outcome_.failure.ok()) << outcome_.failure.message();
    std::istringstream in(out_.str());
    for (std::string line; std::getline(in, line);) lines_.push_back(line);
  }
  // The screen printed from line `at` on, text and attributes.
  Screen ScreenAt(size_t at) const {
    Screen s;
    for (int k = 0; k < kRows; ++k) s.text.push_back(lines_.at(at + k));
    for (int k = 0; k < kRows; ++k) s.attrs.push_back(lines_.at(at + kRows + k));
    return s;
  }
  // The data segment as the host left it.
  state::HostSegment Ended() {
    scratch_.Write({0x1000, 0}, outcome_.image.data(), outcome_.image.size());
    return state::HostSegment(scratch_, 0x1000);
  }
  pc98::FarPtr HostServiceEntry() const {
    return {pc98::Processes::ImageSegment(outcome_.psp), host::HostProgram::kServiceOffset};
  }
  pc98::FarPtr HostExitEntry() const {
    return {pc98::Processes::ImageSegment(outcome_.psp), host::HostProgram::kExitOffset};
  }
  void ExpectEverythingFreed() {
    for (const pc98::McbInfo& b : machine_.dosMemory().Walk()) {
      EXPECT_EQ(b.owner, 0) << b.name << " at " << b.blockSeg();
    }
    EXPECT_EQ(machine_.processes().residentCount(), 0u);
    EXPECT_EQ(machine_.farCalls().size(), 0u);
  }

  kxtest::TempFolder temp_{"mouse"};
  const fs::path dir_ = temp_.path();
  pc98::Machine machine_;
  pc98::Memory scratch_;
  host::HostConfig config_;
  host::FrontEnd frontEnd_;
  host::HostOutcome outcome_;
  std::ostringstream out_;
  std::vector<std::string> lines_;
};

// FFT's menu lies at columns 18-51 from row 6 (item i on row 6 + i); a
// field opened from item i has its first character at column 38 of row
// 8 + i; the file selector shows three names of 15 cells from column 35,
// row 8; the overwrite prompt's "Y" is at column 54, row 17. Each step
// after a click finds the click acted on.
TEST_F(HostBatchTest, FftDrivenByTheMouse) {
  Write("IN.DAT", "1 2\r\n3 4\r\n5 6\r\n7 8\r\n");
  Write("MY$FFT$.DAT", "old\r\n");
  const std::string script =
      "<MOVE 20 10><WAIT 50><SCREEN>"         // 0: resting on the menu
      "<CLICK 20 6><SCREEN>"                  // 1: item 0 opens its field
      "<CR><WAIT 10><DBLCLICK 40 8><SCREEN>"  // 2: IN.DAT picked
      "<CLICK 20 7><WAIT 300><MOVE 39 9><LDOWN><WAIT 200><MOVE 40 9><WAIT 50><MOVE 41 9>"
      "<WAIT 50><LUP>MY<CR><WAIT 10><SCREEN>"  // 3: cursor dragged to 4
      "<CLICK 20 8><SCREEN>"                   // 4: item 2's field
      "<RCLICK><SCREEN>"                       // 5: closed by the right button
      "<CLICK 20 15><SCREEN>"                  // 6: the overwrite prompt
      "<CLICK 54 17>";
  Batch("run mouse --attrs\nrun fft --attrs " + script + "\nexit\n");

  ASSERT_EQ(lines_.size(), 2u * kRows + 1 + 8 * 2 * kRows + 1);
  EXPECT_EQ(lines_[2 * kRows], "MOUSE exit 0");
  EXPECT_EQ(lines_.back(), "FFT exit 0");
  const Screen hostScreen = ScreenAt(0);
  std::vector<Screen> s;
  for (int k = 0; k < 8; ++k) s.push_back(ScreenAt(2 * kRows + 1 + k * 2 * kRows));

  // The cell under the pointer carries the cursor, its neighbours do not.
  EXPECT_EQ(s[0].Attr(20, 10), CursorAttribute(s[0].Attr(19, 10)));
  EXPECT_NE(s[0].Attr(20, 10), s[0].Attr(19, 10));
  EXPECT_EQ(s[0].Attr(19, 10), s[0].Attr(21, 10));

  EXPECT_TRUE(s[1].Shows("FILENAME"));
  EXPECT_TRUE(s[2].Shows("入力ファイル名  :IN.DAT"));
  EXPECT_TRUE(s[3].Shows("出力ファイル名  :MY$FFT$.DAT"));
  EXPECT_TRUE(s[4].Shows("(0:Numbering 1-99:Column)"));
  EXPECT_FALSE(s[5].Shows("(0:Numbering 1-99:Column)"));
  EXPECT_TRUE(s[5].Shows("実数部デ－タ　  :      Column  1"));
  EXPECT_TRUE(s[6].Shows("Over Write OK? (Y/N)"));

  // Answered with "Y": written over, three plots registered.
  EXPECT_EQ(Read("MY$FFT$.DAT").rfind("Creator:FFT.ADI Origin:A:\\IN.DAT\r\n", 0), 0u);
  EXPECT_EQ(Ended().dataFileTable().count(), 3);
  // FFT closed everything: the host's screen as it was, no cursor left.
  EXPECT_EQ(s[7], hostScreen);

  // The host's exit unhooked MOUSE and freed its block with the host's.
  EXPECT_EQ(Ended().serviceSlot(), HostServiceEntry());
  EXPECT_EQ(outcome_.exitProcedureCalls, 1);
  EXPECT_EQ(outcome_.serviceCalls, 0);
  EXPECT_FALSE(machine_.mouse().pointerShown());
  ExpectEverythingFreed();
}

// A key right after a click goes where the click led: into the field it
// opened, or as the answer of the prompt it brought up.
TEST_F(HostBatchTest, KeysRightAfterClicks) {
  Write("IN.DAT", "1 2\r\n3 4\r\n");
  Write("Y", "old\r\n");
  ASSERT_NO_FATAL_FAILURE(
      Batch("run mouse\nrun fft <CLICK 20 6><WAIT 300>IN.DAT<CR>"
            "<CLICK 20 7><WAIT 300>Y<CR><CLICK 20 15><WAIT 300>Y\nexit\n"));
  EXPECT_EQ(lines_.back(), "FFT exit 0");
  EXPECT_EQ(Read("Y").rfind("Creator:FFT.ADI Origin:A:\\IN.DAT\r\n", 0), 0u);
  EXPECT_EQ(Ended().dataFileTable().count(), 3);
}

class NoDriverBatchTest : public HostBatchTest {
 protected:
  NoDriverBatchTest() : HostBatchTest(pc98::MachineOptions{.mouseDriver = false}) {}
};

TEST_F(NoDriverBatchTest, MouseSaysSoAndHooksNothing) {
  Batch("run mouse --screen\nexit\n");
  ASSERT_EQ(lines_.size(), static_cast<size_t>(kRows + 1));
  bool said = false;
  for (int k = 0; k < kRows; ++k) said = said || lines_[k].find("MOUSE.SYS not installed.") != std::string::npos;
  EXPECT_TRUE(said);
  EXPECT_EQ(lines_.back(), "MOUSE exit 0");
  EXPECT_EQ(Ended().serviceSlot(), HostServiceEntry());
  EXPECT_EQ(Ended().hostInfo().exitHook(), HostExitEntry());
  EXPECT_EQ(outcome_.exitProcedureCalls, 1);
  ExpectEverythingFreed();
}

}  // namespace
}  // namespace mouse
