#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fft/test_host.h"
#include "pc98/sjis.h"
#include "testing/file_text.h"
#include "testing/temp_folder.h"

namespace fft {
namespace {

namespace fs = std::filesystem;
using testing::TestHost;

// Menu moves: the menu starts on "execute" (item 9) and stays where it was.
constexpr const char* kToExecute = "<S-HOME><UP>";
constexpr const char* kQuit = "<S-HOME><CR>";

class FftFlowTest : public ::testing::Test {
 protected:
  void SetUp() override { host_ = std::make_unique<TestHost>(dir_); }

  void WriteData(const std::string& name, int points) {
    std::ofstream f(dir_ / name, std::ios::binary);
    f << "# x y\r\n";
    for (int i = 0; i < points; ++i) f << i % 5 << " " << (i % 3) - 1 << "\r\n";
  }
  std::string ReadOutput() { return kxtest::ReadFile(dir_ / "$FFT$.DAT"); }
  // Picks the input by name, then the given keys, then execute.
  std::string Script(const std::string& between = "") {
    return std::string("<HOME><CR>DATA.DAT<CR>") + between + kToExecute + "<CR>";
  }

  kxtest::TempFolder temp_{"fft"};
  const fs::path dir_ = temp_.path();
  std::unique_ptr<TestHost> host_;
};

TEST_F(FftFlowTest, WritesTheSpectrumAndRegistersIt) {
  WriteData("DATA.DAT", 8);
  host_->table().entry(0).set_yExpression("TPL");
  pc98::ExecResult r = host_->Run(Script());
  ASSERT_FALSE(r.faulted) << r.fault;
  EXPECT_EQ(r.exitCode, 0);
  const std::string out = ReadOutput();
  const std::string head = "Creator:FFT.ADI Origin:A:\\DATA.DAT\r\n";
  ASSERT_EQ(out.substr(0, head.size()), head);
  EXPECT_EQ(out.size(), head.size() + 8 * 52);
  // X[0] = (0+1+2+3+4+0+1+2) / sqrt(8), X[0] imaginary (-1+0+1-1+0+1-1+0) / sqrt(8).
  EXPECT_EQ(out.substr(head.size(), 52), "( 4.59619407771256E+0000, -3.53553390593274E-0001)\r\n");
  EXPECT_EQ(host_->table().count(), 3);
  EXPECT_EQ(host_->table().entry(1).xExpression(), "%00-1");
  EXPECT_EQ(host_->table().entry(1).yExpression(), "TPL");
  EXPECT_EQ(host_->table().entry(3).yExpression(), "SQRT(%01^2+%02^2)");
  EXPECT_EQ(host_->table().entry(3).path(), "A:\\$FFT$.DAT");
}

TEST_F(FftFlowTest, AskBeforeOverwriting) {
  WriteData("DATA.DAT", 4);
  std::ofstream(dir_ / "$FFT$.DAT") << "keep";
  // "n" goes back to the dialog; the cancel key is an answer too.
  pc98::ExecResult r = host_->Run(Script() + "<SCREEN>n" + "<CR><ESC>" + kQuit);
  ASSERT_FALSE(r.faulted) << r.fault;
  EXPECT_EQ(ReadOutput(), "keep");
  EXPECT_EQ(host_->table().count(), 0);
  ASSERT_EQ(host_->screens().size(), 1u);
  EXPECT_NE(host_->screens()[0].find("Over Write OK? (Y/N)"), std::string::npos);
  r = host_->Run(Script() + "Y");
  ASSERT_FALSE(r.faulted) << r.fault;
  EXPECT_NE(ReadOutput(), "keep");
  EXPECT_EQ(host_->table().count(), 3);
  // A second run appends three more.
  r = host_->Run(Script() + "y");
  EXPECT_EQ(host_->table().count(), 6);
}

TEST_F(FftFlowTest, TheTableTakesThreeMoreUpToTwenty) {
  WriteData("DATA.DAT", 4);
  host_->table().set_count(18);
  host_->Run(Script());
  EXPECT_EQ(host_->table().count(), 18);
  EXPECT_FALSE(ReadOutput().empty());
  host_->table().set_count(17);
  host_->Run(Script() + "Y");
  EXPECT_EQ(host_->table().count(), 20);
}

TEST_F(FftFlowTest, DiskFullStopsTheProgramBeforeTheTable) {
  WriteData("DATA.DAT", 16);
  host_->machine().files().faults().DiskFullAfter(300);
  pc98::ExecResult r = host_->Run(Script());
  ASSERT_FALSE(r.faulted) << r.fault;
  EXPECT_EQ(r.exitCode, 101);
  EXPECT_EQ(host_->table().count(), 0);
  EXPECT_NE(host_->Screen().find("Runtime error 101 at "), std::string::npos) << host_->Screen();
}

TEST_F(FftFlowTest, NoInputFileAndNoData) {
  // Execute at once: the empty input is the current directory.
  pc98::ExecResult r = host_->Run("<CR><SCREEN><CR><SCREEN><CR>" + std::string(kQuit));
  ASSERT_FALSE(r.faulted) << r.fault;
  ASSERT_EQ(host_->screens().size(), 2u);
  EXPECT_NE(host_->screens()[0].find("Error: File (A:\\) not found"), std::string::npos);
  EXPECT_NE(host_->screens()[1].find(" Warning: Data number is 0 "), std::string::npos);
  std::ofstream(dir_ / "DATA.DAT") << "# only a comment\r\n";
  r = host_->Run(Script() + "<SCREEN><CR>" + kQuit);
  ASSERT_FALSE(r.faulted) << r.fault;
  EXPECT_NE(host_->screens().back().find(" Warning: Data number is 0 "), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "$FFT$.DAT"));
}

TEST_F(FftFlowTest, TheKeptInputMaskEndsOnAWholeCharacter) {
  // 78 bytes and a kanji: the mask keeps 79 bytes at most, so the kanji
  // goes whole. The selector for the wildcard is left with the cancel key.
  const std::string mask = std::string(70, '*') + "abcdefgh";
  pc98::ExecResult r = host_->Run("<HOME><CR>" + mask + "漢<CR><ESC><CR><SCREEN><ESC>" + kQuit);
  ASSERT_FALSE(r.faulted) << r.fault;
  ASSERT_EQ(host_->screens().size(), 1u);
  EXPECT_NE(host_->screens()[0].find("*abcdefgh  │"), std::string::npos) << host_->screens()[0];
}

TEST_F(FftFlowTest, PaddedWithARangeGivesTheFrequencyExpression) {
  WriteData("DATA.DAT", 1000);
  // Range: the fourth item below the input file.
  pc98::ExecResult r = host_->Run(Script("<DOWN><DOWN><DOWN><DOWN><CR>10<CR>") + "<SCREEN><CR>");
  ASSERT_FALSE(r.faulted) << r.fault;
  ASSERT_EQ(host_->screens().size(), 1u);
  EXPECT_NE(host_->screens()[0].find("Warning: Data number is not power of 2 ---> 0 set"), std::string::npos);
  EXPECT_EQ(host_->table().entry(2).xExpression(), "(%00-1)* 9.76562500000000E-0002");
  const std::string out = ReadOutput();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1025);
}

TEST_F(FftFlowTest, FieldLimits) {
  // From item 2 on: real column, imaginary column, range, skip, step,
  // final, data kind; then a look at the menu and quit.
  std::string keys = "<DOWN><DOWN><CR>150<CR>";
  keys += "<DOWN><CR>-5<CR>";
  keys += "<DOWN><CR>-2.5<CR>";
  keys += "<DOWN><CR>-3<CR>";
  keys += "<DOWN><CR>0<CR>";
  keys += "<DOWN><CR>-7<CR>";
  keys += "<DOWN><CR><SCREEN>";
  keys += "<UP><UP><UP><UP><CR>0<CR><SCREEN>";
  keys += "<CR>3<CR><CR>x<CR><SCREEN>";
  keys += "<CR>3<CR><CR><RIGHT>9<ESC><SCREEN>";
  pc98::ExecResult r = host_->Run("<HOME>" + keys + kQuit);
  ASSERT_FALSE(r.faulted) << r.fault;
  ASSERT_EQ(host_->screens().size(), 4u);
  const std::string& s = host_->screens()[0];
  for (const char* item :
       {"実数部デ－タ　  :      Column 99", "虚数部デ－タ　  :      Numbering", "デ－タ範囲      : 2.500000E+0000",
        "先頭スキップ行数:              0", "読込ステップ行数:              1", "読込 最  終 行数:             -1",
        "入力デ－タ　　　:         　実数"})
    EXPECT_NE(s.find(item), std::string::npos) << item << "\n" << s;
  // A range of 0 is no range; so is text that is not a number.
  EXPECT_NE(host_->screens()[1].find("デ－タ範囲      :         無指定"), std::string::npos);
  EXPECT_NE(host_->screens()[2].find("デ－タ範囲      :         無指定"), std::string::npos);
  // The cancel key changes nothing.
  EXPECT_NE(host_->screens()[3].find("デ－タ範囲      : 3.000000E+0000"), std::string::npos);
  EXPECT_EQ(host_->table().count(), 0);
}

}  // namespace
}  // namespace fft
