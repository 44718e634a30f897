#include "pc98/text_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "pc98/machine.h"
#include "pc98/screen_dump.h"
#include "testing/file_text.h"
#include "testing/temp_folder.h"

namespace fs = std::filesystem;

namespace pc98 {
namespace {

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(machine_.files().MapDrive(0, root_)); }
  void Put(const std::string& name, const std::string& bytes) { kxtest::WriteFile(root_ / name, bytes); }
  std::string Get(const std::string& name) { return kxtest::ReadFile(root_ / name); }
  int Result() { return machine_.ioStatus().Take(); }

  kxtest::TempFolder temp_{"textfile"};
  const fs::path root_ = temp_.path();
  Machine machine_;
};

TEST_F(TextFileTest, ResultCodes) {
  Put("IN.DAT", "x");
  fs::create_directories(root_ / "LOCKED");
  fs::permissions(root_ / "LOCKED", fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    const char* what;
    std::function<void(TextFile&)> run;
    int code;
  } cases[] = {
      {"reset missing file",
       [](TextFile& f) {
         f.Assign("NONE.DAT");
         f.Reset();
       },
       2},
      {"reset missing folder",
       [](TextFile& f) {
         f.Assign("NODIR\\IN.DAT");
         f.Reset();
       },
       3},
      {"rewrite in read-only folder",
       [](TextFile& f) {
         f.Assign("LOCKED\\NEW.DAT");
         f.Rewrite();
       },
       5},
      {"reset unassigned", [](TextFile& f) { f.Reset(); }, 102},
      {"close a closed file",
       [](TextFile& f) {
         f.Assign("IN.DAT");
         f.Close();
       },
       103},
      {"read a closed file",
       [](TextFile& f) {
         f.Assign("IN.DAT");
         f.ReadChar();
       },
       103},
      {"read from output",
       [](TextFile& f) {
         f.Assign("OUT.DAT");
         f.Rewrite();
         f.ReadChar();
       },
       104},
      {"eof on output",
       [](TextFile& f) {
         f.Assign("OUT.DAT");
         f.Rewrite();
         f.Eof();
       },
       104},
      {"write to input",
       [](TextFile& f) {
         f.Assign("IN.DAT");
         f.Reset();
         f.Write("y");
       },
       105},
      {"opened fine",
       [](TextFile& f) {
         f.Assign("IN.DAT");
         f.Reset();
         f.Close();
       },
       0},
  };
  for (const Case& c : cases) {
    TextFile f(machine_);
    c.run(f);
    EXPECT_EQ(Result(), c.code) << c.what;
  }
  EXPECT_FALSE(fs::exists(root_ / "LOCKED" / "NEW.DAT"));
  EXPECT_EQ(Get("IN.DAT"), "x");
}

TEST_F(TextFileTest, PendingResultBlocksAllButClose) {
  Put("IN.DAT", "12 34");
  TextFile missing(machine_), out(machine_), in(machine_);
  missing.Assign("NONE.DAT");
  missing.Reset();
  out.Assign("OUT.DAT");
  out.Rewrite();  // does nothing: 2 is pending
  EXPECT_FALSE(out.isOpen());
  EXPECT_FALSE(fs::exists(root_ / "OUT.DAT"));
  in.Assign("IN.DAT");
  in.Reset();
  EXPECT_FALSE(in.isOpen());
  EXPECT_EQ(machine_.ioStatus().pending(), 2);
  EXPECT_EQ(Result(), 2);

  in.Reset();
  EXPECT_EQ(in.ReadInteger(), 12);
  in.Write("x");                   // 105
  EXPECT_EQ(in.ReadInteger(), 0);  // nothing read while 105 is pending
  EXPECT_TRUE(in.Eof());
  in.Close();  // closes all the same and keeps the first code
  EXPECT_FALSE(in.isOpen());
  EXPECT_EQ(Result(), 105);
  EXPECT_EQ(Result(), 0);
}

TEST_F(TextFileTest, DiskFullRefusesWholeWrites) {
  machine_.files().faults().DiskFullAfter(10);
  TextFile f(machine_);
  f.Assign("OUT.DAT");
  f.Rewrite();
  f.WriteLn("123");   // 5 bytes
  f.Write("abcdef");  // 6 more do not fit
  EXPECT_EQ(machine_.ioStatus().pending(), 101);
  f.Write("z");  // pending: nothing
  f.Close();
  EXPECT_EQ(Result(), 101);
  EXPECT_EQ(Get("OUT.DAT"), "123\r\n");
}

TEST_F(TextFileTest, InjectedOpenFaults) {
  Put("IN.DAT", "x");
  machine_.files().faults().FailOpen("A:\\*.DAT", 100);
  TextFile f(machine_);
  f.Assign("IN.DAT");
  f.Reset();
  EXPECT_EQ(Result(), 100);
  machine_.files().faults().Clear();
  machine_.files().faults().VanishOnOpen("*IN.DAT");
  f.Reset();
  EXPECT_EQ(Result(), 2);
  EXPECT_FALSE(fs::exists(root_ / "IN.DAT"));
}

TEST_F(TextFileTest, NumberReadingRules) {
  enum Kind { kInt, kLong, kReal };
  struct Case {
    const char* text;
    Kind kind;
    double value;
    int code;
  } cases[] = {
      {"123", kInt, 123, 0},
      {" \t\r\n -45 rest", kInt, -45, 0},  // blanks, tabs and line ends are skipped
      {"+7", kInt, 7, 0},
      {"70000", kInt, 4464, 0},  // low 16 bits
      {"-70000", kInt, -4464, 0},
      {"2147483648", kInt, 0, 106},  // not a 32-bit value
      {"1.5", kInt, 0, 106},
      {"3,4", kInt, 0, 106},  // the run goes up to a blank
      {"abc", kInt, 0, 106},
      {"-", kInt, 0, 106},
      {"", kInt, 0, 0},          // at the end: 0
      {"  \x1a 5", kInt, 0, 0},  // ^Z is the end
      {"2147483647", kLong, 2147483647, 0},
      {"-2147483648", kLong, -2147483648.0, 0},
      {"2147483648", kLong, 0, 106},
      {"12x", kLong, 0, 106},
      {".5", kReal, 0.5, 0},
      {"7.", kReal, 7, 0},
      {"-1.5E+3", kReal, -1500, 0},
      {"2e-3", kReal, 0.002, 0},
      {"+.25e1", kReal, 2.5, 0},
      {"1e-400", kReal, 0, 0},
      {"1e400", kReal, 0, 106},
      {"1.5D-3", kReal, 0, 106},
      {".", kReal, 0, 106},
      {"E5", kReal, 0, 106},
      {"1e", kReal, 0, 106},
      {"1.2.3", kReal, 0, 106},
      {"0x10", kReal, 0, 106},
      {"inf", kReal, 0, 106},
  };
  for (const Case& c : cases) {
    Put("N.DAT", c.text);
    TextFile f(machine_);
    f.Assign("N.DAT");
    f.Reset();
    double got = c.kind == kInt ? f.ReadInteger() : c.kind == kLong ? f.ReadLong() : f.ReadReal();
    EXPECT_DOUBLE_EQ(got, c.value) << c.text;
    EXPECT_EQ(Result(), c.code) << c.text;
  }
}

TEST_F(TextFileTest, NextNumberIsNoneWhereTheFileEndsFirst) {
  struct Case {
    const char* text;
    std::optional<int16_t> value;
    int code;
  } cases[] = {
      {" \r\n\t-12 x", -12, 0}, {"70000", 4464, 0},  // an integer's low 16 bits
      {"", std::nullopt, 0},    {" \r\n ", std::nullopt, 0}, {"  \x1a 5", std::nullopt, 0}, {"1.5", std::nullopt, 106},
  };
  for (const Case& c : cases) {
    Put("N.DAT", c.text);
    TextFile f(machine_);
    f.Assign("N.DAT");
    f.Reset();
    const std::optional<int16_t> got = f.NextInteger();
    EXPECT_EQ(got, c.value) << c.text;
    EXPECT_EQ(Result(), c.code) << c.text;
  }
  Put("N.DAT", "2.5 7");
  TextFile f(machine_);
  f.Assign("N.DAT");
  f.Reset();
  EXPECT_EQ(f.NextReal(), 2.5);
  machine_.ioStatus().Set(kIoDiskRead);
  EXPECT_EQ(f.NextLong(), std::nullopt);  // a result pending
  EXPECT_EQ(Result(), kIoDiskRead);
  EXPECT_EQ(f.NextLong(), 7);
}

TEST_F(TextFileTest, NumbersRunAcrossLines) {
  Put("N.DAT", "1  2\r\n\r\n  3\t4.5\r\n");
  TextFile f(machine_);
  f.Assign("N.DAT");
  f.Reset();
  EXPECT_EQ(f.ReadInteger(), 1);
  EXPECT_EQ(f.ReadLong(), 2);
  EXPECT_EQ(f.ReadInteger(), 3);
  EXPECT_EQ(f.ReadReal(), 4.5);
  EXPECT_FALSE(f.Eof());  // the line end is still there
  f.ReadLn();
  EXPECT_TRUE(f.Eof());
  EXPECT_EQ(Result(), 0);
}

TEST_F(TextFileTest, StringsLinesAndCtrlZ) {
  Put("T.DAT",
      "AB\r\nC\nD\r\nlong line\rX\x1a"
      "after");
  TextFile f(machine_);
  f.Assign("T.DAT");
  f.Reset();
  EXPECT_EQ(f.ReadString(), "AB");
  EXPECT_TRUE(f.Eoln());
  EXPECT_EQ(f.ReadString(), "");  // stops before the CR again
  f.ReadLn();
  EXPECT_EQ(f.ReadString(), "C\nD");  // a lone LF is no line end
  f.ReadLn();
  EXPECT_EQ(f.ReadString(4), "long");
  EXPECT_EQ(f.ReadString(), " line");
  f.ReadLn();  // a CR without LF
  EXPECT_EQ(f.ReadChar(), 'X');
  EXPECT_TRUE(f.Eof());
  EXPECT_TRUE(f.Eoln());
  EXPECT_EQ(f.ReadChar(), '\x1a');  // and stays there
  EXPECT_EQ(f.ReadString(), "");
  f.ReadLn();
  EXPECT_TRUE(f.Eof());
  f.Close();
  EXPECT_EQ(Result(), 0);

  Put("E.DAT", "");
  f.Assign("E.DAT");
  f.Reset();
  EXPECT_TRUE(f.Eof());
  EXPECT_EQ(f.ReadChar(), '\x1a');
  f.Close();
  EXPECT_EQ(Result(), 0);
}

TEST_F(TextFileTest, LinesPassedOverAcrossTheBuffer) {
  // The CR or its LF at every place around the end of the first buffer.
  for (size_t length : {65533u, 65534u, 65535u, 65536u, 65537u}) {
    Put("L.DAT", std::string(length, 'a') + "\r\nnext\r\n" + std::string(70000, 'b') + "\x1a" + "c\r\nd");
    TextFile f(machine_);
    f.Assign("L.DAT");
    f.Reset();
    f.ReadLn();
    EXPECT_EQ(f.ReadString(), "next") << length;
    f.ReadLn();
    f.ReadLn();  // stops at the ^Z
    EXPECT_TRUE(f.Eof()) << length;
    EXPECT_EQ(f.ReadChar(), '\x1a') << length;
    f.Close();
    EXPECT_EQ(Result(), 0);
  }
}

TEST_F(TextFileTest, NumbersAndStringsAcrossTheBuffer) {
  // Blanks and numbers at every place around the end of the first buffer,
  // and a string and its cut around the end of the second.
  const std::string digits = "0123456789";
  for (size_t at = 65528; at <= 65538; ++at) {
    Put("N.DAT", std::string(at, ' ') + "123456 -7\r\n" + std::string(65526, 'a') + "\r\n" + digits + "\r\n");
    TextFile f(machine_);
    f.Assign("N.DAT");
    f.Reset();
    EXPECT_EQ(f.ReadLong(), 123456) << at;
    EXPECT_EQ(f.ReadInteger(), -7) << at;
    f.ReadLn();
    f.ReadLn();
    EXPECT_EQ(f.ReadString(at - 65528), digits.substr(0, at - 65528)) << at;
    EXPECT_EQ(f.ReadString(), digits.substr(at - 65528)) << at;
    EXPECT_TRUE(f.Eoln()) << at;
    f.Close();
    EXPECT_EQ(Result(), 0) << at;
  }
}

TEST_F(TextFileTest, SkipLinesIsReadLnAsOftenAsAsked) {
  // Lines of every length around a block, CRs alone and before LFs, a
  // line end at the end of the buffer, a ^Z.
  std::string content;
  for (int i = 0; i < 200; ++i) content += std::string(static_cast<size_t>(i), 'a' + i % 26) + (i % 3 ? "\r\n" : "\r");
  content += std::string(65536 - content.size() % 65536 - 1, 'b') + "\r\n" + "x\r\n\r\r\ny\x1a" + "z\r\n";
  Put("S.DAT", content);
  for (int n : {0, 1, 2, 63, 64, 65, 199, 200, 201, 202, 203, 204, 205, 300}) {
    TextFile each(machine_), skipped(machine_);
    for (TextFile* f : {&each, &skipped}) {
      f->Assign("S.DAT");
      f->Reset();
    }
    for (int i = 0; i < n; ++i) each.ReadLn();
    skipped.SkipLines(n);
    EXPECT_EQ(skipped.ReadString(), each.ReadString()) << n;
    EXPECT_EQ(skipped.Eof(), each.Eof()) << n;
  }
  EXPECT_EQ(Result(), 0);
}

TEST_F(TextFileTest, BufferedBytesStopAtCtrlZ) {
  const std::string first(65536, 'x');
  Put("B.DAT", first +
                   "12\x1a"
                   "34");
  TextFile f(machine_);
  f.Assign("B.DAT");
  EXPECT_TRUE(f.Buffered().empty());  // not open
  f.Reset();
  EXPECT_EQ(f.Buffered(), first);
  f.Skip(65535);
  EXPECT_EQ(f.Buffered(), "x");
  EXPECT_EQ(f.ReadChar(), 'x');
  EXPECT_EQ(f.Buffered(), "12");  // the next buffer, up to the ^Z
  f.Skip(2);
  EXPECT_TRUE(f.Buffered().empty());
  EXPECT_TRUE(f.Eof());
  f.Close();
  EXPECT_EQ(Result(), 0);
}

TEST_F(TextFileTest, WritesCrLfAndCrossesTheBuffer) {
  std::string big;
  for (int i = 0; i < 200000; ++i) big += static_cast<char>('A' + i % 26);
  TextFile out(machine_);
  out.Assign("big.dat");
  out.Rewrite();
  out.WriteLn("head");
  for (char c : big) out.WriteChar(c);
  out.WriteLn();
  out.Close();
  EXPECT_EQ(Result(), 0);
  EXPECT_EQ(Get("BIG.DAT"), "head\r\n" + big + "\r\n");

  TextFile in(machine_);
  in.Assign("BIG.DAT");
  in.Reset();
  in.ReadLn();
  std::string back;
  while (!in.Eoln()) back += in.ReadChar();
  EXPECT_EQ(back, big);
  in.Close();
  EXPECT_EQ(Result(), 0);
}

TEST_F(TextFileTest, FileTimeSetOnTheOpenFileStays) {
  const uint16_t date = PackDosDate(1995, 3, 4), time = PackDosTime(5, 6, 8);
  TextFile f(machine_);
  f.Assign("OUT.DAT");
  f.Rewrite();
  f.Write("abc");
  EXPECT_EQ(f.SetFileTime(date, time), 0);
  f.Write("def");  // still buffered: its flush must not move the time
  f.Close();
  uint16_t d = 0, t = 0;
  ASSERT_EQ(machine_.files().GetFileTime("OUT.DAT", d, t), 0);
  EXPECT_EQ(d, date);
  EXPECT_EQ(t, time);
  EXPECT_EQ(Get("OUT.DAT"), "abcdef");

  f.Reset();
  EXPECT_EQ(f.SetFileTime(PackDosDate(2001, 1, 2), 0), 0);
  f.Close();
  ASSERT_EQ(machine_.files().GetFileTime("OUT.DAT", d, t), 0);
  EXPECT_EQ(d, PackDosDate(2001, 1, 2));
  EXPECT_EQ(f.SetFileTime(date, time), 6);  // not open
}

class StopProgram : public Program {
 public:
  explicit StopProgram(std::function<void(Machine&)> body) : body_(std::move(body)) {}
  int Main(Machine& machine, const std::vector<std::string>&) override {
    body_(machine);
    return 0;
  }

 private:
  std::function<void(Machine&)> body_;
};

TEST_F(TextFileTest, CheckedFailureStopsTheProgram) {
  Put("IN.DAT", "12 x");
  struct Case {
    const char* what;
    std::function<void(Machine&)> body;
    int exit;
  } cases[] = {
      {"missing file",
       [](Machine& m) {
         TextFile f(m, IoChecking::kStop, {0x1234, 0x0056});
         f.Assign("NONE.DAT");
         f.Reset();
       },
       2},
      {"bad number",
       [](Machine& m) {
         TextFile f(m, IoChecking::kStop, {0x1234, 0x0056});
         f.Assign("IN.DAT");
         f.Reset();
         f.ReadInteger();
         f.ReadInteger();
       },
       106},
      {"disk full",
       [](Machine& m) {
         m.files().faults().DiskFullAfter(0);
         TextFile f(m, IoChecking::kStop, {0x1234, 0x0056});
         f.Assign("OUT.DAT");
         f.Rewrite();
         f.Write("x");
       },
       101},
  };
  for (const Case& c : cases) {
    machine_.processes().Register("STOP", 0x100, [&] { return std::make_unique<StopProgram>(c.body); });
    ExecResult r = machine_.processes().Exec("STOP", "");
    EXPECT_EQ(r.exitCode, c.exit) << c.what;
    EXPECT_FALSE(r.faulted) << c.what << ": " << r.fault;
    std::string screen;
    for (const std::string& row : DumpText(machine_.memory(), machine_.screen())) screen += row + "\n";
    EXPECT_NE(screen.find("Runtime error " + std::to_string(c.exit) + " at 1234:0056."), std::string::npos)
        << c.what << "\n"
        << screen;
    machine_.ioStatus().Take();
    machine_.files().faults().Clear();
    machine_.console().ClearScreen();
  }
}

}  // namespace
}  // namespace pc98
