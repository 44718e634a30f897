#include "fft/column_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "addinrt/runtime.h"
#include "fft/real48.h"
#include "pc98/machine.h"
#include "pc98/screen_dump.h"
#include "pc98/scripted_input.h"
#include "testing/temp_folder.h"

namespace fft {
namespace {

namespace fs = std::filesystem;

class ReadColumnDataTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(machine_.files().MapDrive(0, dir_)); }

  // Reads `content` as A:\T.DAT; the arrays start out holding -9. An error
  // box is answered with a key and its text kept in message_.
  int Read(const std::string& content, ColumnRequest request) {
    std::ofstream(dir_ / "T.DAT", std::ios::binary) << content;
    re_.fill(-9.0);
    im_.fill(-9.0);
    pc98::ScriptEvent screen, key;
    screen.kind = pc98::ScriptEvent::Kind::kScreen;
    key.key.ch = 0x0D;
    pc98::ScriptedInput input({screen, key});
    message_.clear();
    input.SetScreenHook([this] {
      for (const std::string& line : pc98::DumpText(machine_.memory(), machine_.screen()))
        if (line.find("Error") != std::string::npos) message_ = line;
    });
    machine_.SetInputSource(&input);
    const int n = ReadColumnData(rt_, "A:\\T.DAT", request, re_, im_);
    machine_.SetInputSource(nullptr);
    return n;
  }

  std::vector<double> Re(int n) const { return std::vector<double>(re_.begin(), re_.begin() + n); }
  std::vector<double> Im(int n) const { return std::vector<double>(im_.begin(), im_.begin() + n); }

  kxtest::TempFolder temp_{"reader"};
  const fs::path dir_ = temp_.path();
  pc98::Machine machine_;
  addinrt::Runtime rt_{machine_};
  PointArray re_, im_;
  std::string message_;
};

double R48(const char* text) { return ParseReal48(text).value; }

// n comment lines of 30 bytes.
std::string HeadLines(int n) {
  std::string lines;
  for (int i = 0; i < n; ++i) lines += "# head line " + std::string(16, 'a' + i % 26) + "\r\n";
  return lines;
}

TEST_F(ReadColumnDataTest, LinesAndFields) {
  using V = std::vector<double>;
  struct Case {
    const char* what;
    std::string content;
    ColumnRequest request;
    int count;
    V re, im;
  } cases[] = {
      {"plain", "1 2\r\n3 4\r\n", {}, 2, {1, 3}, {2, 4}},
      {"blank and comment lines", "# c\r\n\r\n \t \r\n% x\r\n' y\r\n5 6\r\n\r\n", {}, 1, {5}, {6}},
      {"only comments", "# a\r\n\r\n", {}, 0, {}, {}},
      {"head lines", "head 1\r\nhead 2\r\n1 2\r\n", {1, 2, 2, 1, -1}, 1, {1}, {2}},
      {"step 2, final 9",
       "1 0\r\n2 0\r\n3 0\r\n4 0\r\n5 0\r\n6 0\r\n7 0\r\n8 0\r\n9 0\r\n10 0\r\n",
       {1, 2, 0, 2, 9},
       5,
       {1, 3, 5, 7, 9},
       {0, 0, 0, 0, 0}},
      {"final 0", "1 2\r\n", {1, 2, 0, 1, 0}, 0, {}, {}},
      {"final counts comment lines", "# x\r\n1 2\r\n3 4\r\n", {1, 2, 0, 1, 2}, 1, {1}, {2}},
      {"far columns, text between", "a 1 text x 2 tail\r\n", {2, 5, 0, 1, -1}, 1, {1}, {2}},
      {"same column twice", "4 5\r\n", {2, 2, 0, 1, -1}, 1, {5}, {5}},
      {"own output read back", "( 1.0, -2.5)\r\n", {}, 1, {1}, {-2.5}},
      {"quotes and commas", "\"3\",\"4\"\r\n", {}, 1, {3}, {4}},
      {"field texts", "1.5D-3 .25\r\n-.5 7.\r\n. -.\r\n", {}, 3, {R48("1.5E-3"), -0.5, 0}, {0.25, 7, 0}},
      {"six-byte rounding",
       "1.0000000000009094947017729282379150390625 0.1\r\n",
       {},
       1,
       {1 + std::ldexp(1.0, -39)},
       {R48("0.1")}},
      {"tiny values", "1E-39 -2E-300\r\n", {}, 1, {0}, {0}},
      {"numbering", "5\r\n6\r\n", {0, 1, 0, 1, -1}, 2, {1, 2}, {5, 6}},
      {"numbering both", "x\r\ny\r\n", {0, 0, 0, 1, -1}, 2, {1, 2}, {1, 2}},
      {"lines end at LF", "1 2\n3 4\n", {}, 2, {1, 3}, {2, 4}},
      {"CR inside a line is dropped", "1\r2 3\r\n", {}, 1, {12}, {3}},
      // The line begins two bytes before the file's 64 KiB buffer ends.
      {"a line across the read buffer", "#" + std::string(65530, 'x') + "\r\n1\r2 3\r\n", {}, 1, {12}, {3}},
      {"^Z ends the file",
       "1 2\r\n\x1A"
       "3 4\r\n",
       {},
       1,
       {1},
       {2}},
      {"no line end at the end", "1 2", {}, 1, {1}, {2}},
      {"1023 bytes kept",
       "1" + std::string(1021, ' ') + "2" + std::string(977, '3') + "\r\n7 8\r\n",
       {},
       2,
       {1, 7},
       {2, 8}},
      {"255-byte field",
       std::string(255, '9') + std::string(40, '0') + "12345 7\r\n",
       {2, 3, 0, 1, -1},
       1,
       {12345},
       {7}},
      // Around the end of the 64 KiB the file is read in.
      {"head lines across the buffer", HeadLines(3000) + "1 2\r\n", {1, 2, 3000, 1, -1}, 1, {1}, {2}},
      {"step lines across the buffer", "5 6\r\n" + HeadLines(3000) + "7 8\r\n", {1, 2, 0, 3001, -1}, 2, {5, 7}, {6, 8}},
      {"CR and LF either side of it", std::string(65535, 'h') + "\r\n1 2\r\n", {1, 2, 1, 1, -1}, 1, {1}, {2}},
      {"a data line across it", "# " + std::string(65530, 'x') + "\r\n123456 7890\r\n", {}, 1, {123456}, {7890}},
      {"a long line across it, a CR in it", "7\r" + std::string(65533, ' ') + "8\r\n", {1, 0, 0, 1, -1}, 1, {7}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Read(c.content, c.request), c.count);
    EXPECT_EQ(message_, "");
    EXPECT_EQ(Re(c.count), c.re);
    EXPECT_EQ(Im(c.count), c.im);
    EXPECT_EQ(re_[c.count], -9.0) << "nothing past the points";
  }
}

TEST_F(ReadColumnDataTest, BadDataLines) {
  struct Case {
    const char* what;
    std::string content;
    ColumnRequest request;
  } cases[] = {
      {"too few fields", "1 2\r\na 1 x y\r\n", {2, 5, 0, 1, -1}},
      {"selected field not a number", "1 x\r\n", {}},
      {"lower-case d", "1.5d-3 1\r\n", {}},
      {"blank before a comment mark", "  # 1 2\r\n", {}},
      {"too large for six bytes", "1.7E38 1\r\n1.8E38 1\r\n", {}},
      {"rounds up out of range", "170141183460391860479231967448702910464 1\r\n", {}},
      {"exponent out of range", "1E5000 1\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read(c.content, c.request), -1);
    EXPECT_EQ(message_, "│ Error: Read Data/A:\\T.DAT │");
  }
  // The points before the bad line stay.
  Read("1 2\r\n3 4\r\n5 x\r\n", {});
  EXPECT_EQ(Re(2), (std::vector<double>{1, 3}));
}

TEST_F(ReadColumnDataTest, MissingFile) {
  EXPECT_EQ(Read("", {}), 0);
  re_.fill(-9.0);
  pc98::ScriptEvent screen, key;
  screen.kind = pc98::ScriptEvent::Kind::kScreen;
  key.key.ch = 'x';
  pc98::ScriptedInput input({screen, key});
  std::string box;
  input.SetScreenHook([&] {
    for (const std::string& line : pc98::DumpText(machine_.memory(), machine_.screen()))
      if (line.find("Error") != std::string::npos) box = line;
  });
  machine_.SetInputSource(&input);
  EXPECT_EQ(ReadColumnData(rt_, "A:\\NONE.DAT", {}, re_, im_), -1);
  machine_.SetInputSource(nullptr);
  EXPECT_EQ(box, "│ Error: File (A:\\NONE.DAT) not found │");
  EXPECT_EQ(re_[0], -9.0);
}

TEST_F(ReadColumnDataTest, StopsAt1024Points) {
  std::string content;
  for (int i = 1; i <= 1100; ++i) content += std::to_string(i) + " 0\r\n";
  // The rest of the file is not read: a bad line there does not count.
  content += "bad line\r\n";
  ASSERT_EQ(Read(content, {}), kMaxPoints);
  EXPECT_EQ(re_[0], 1);
  EXPECT_EQ(re_[kMaxPoints - 1], kMaxPoints);
}

}  // namespace
}  // namespace fft
