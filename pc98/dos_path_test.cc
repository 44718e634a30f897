#include "pc98/dos_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "pc98/dos_files.h"
#include "testing/temp_folder.h"

namespace fs = std::filesystem;

namespace pc98 {
namespace {

// 表 is 95h 5Ch: its trail byte is "\". 83h 61h has a lower-case trail.
const std::string kHyo = "\x95\x5c";
const std::string kLowTrail = "\x83\x61";

class FullPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "a" / "SUB" / "DIR");
    fs::create_directories(root_ / "b" / "X");
    ASSERT_TRUE(files_.MapDrive(0, root_ / "a"));
    ASSERT_TRUE(files_.MapDrive(1, root_ / "b"));
    ASSERT_EQ(files_.ChangeDirectory("B:\\X"), 0);
    ASSERT_EQ(files_.ChangeDirectory("sub"), 0);
  }
  kxtest::TempFolder temp_{"dospath"};
  const fs::path root_ = temp_.path();
  DosFiles files_;
};

TEST_F(FullPathTest, ExpandsAgainstDriveAndDirectory) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", "A:\\SUB\\"},
      {".", "A:\\SUB"},
      {"..", "A:\\"},
      {"..\\..\\..", "A:\\"},
      {"\\..\\foo", "A:\\FOO"},
      {"foo.dat", "A:\\SUB\\FOO.DAT"},
      {"dir\\", "A:\\SUB\\DIR\\"},
      {"a/b\\c.txt", "A:\\SUB\\A\\B\\C.TXT"},
      {"\\SUB\\.\\DIR\\..\\f", "A:\\SUB\\F"},
      {"B:", "B:\\X\\"},
      {"b:name", "B:\\X\\NAME"},
      {"B:\\", "B:\\"},
      {"b:..\\y", "B:\\Y"},
      {"C:foo", "C:\\FOO"},  // a drive that is not mapped starts at its root
      {kHyo + ".txt", "A:\\SUB\\" + kHyo + ".TXT"},
      {"dir\\" + kHyo, "A:\\SUB\\DIR\\" + kHyo},  // the trail "\" ends nothing
      {kLowTrail + "b", "A:\\SUB\\" + kLowTrail + "B"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files_.FullPath(c.in), c.out) << "in: " << c.in;
    EXPECT_EQ(files_.FullPath(c.out), c.out) << "again: " << c.out;
  }
}

TEST_F(FullPathTest, AFullPathAsItStandsOrNot) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"A:\\SUB\\DIR\\F.DAT", "A:\\SUB\\DIR\\F.DAT"},
      {"C:\\", "C:\\"},
      {"A:\\X\\\\Y", "A:\\X\\Y"},
      {"A:\\X\\.\\Y", "A:\\X\\Y"},
      {"A:\\X\\..", "A:\\"},
      {"A:\\.", "A:\\"},
      {"A:\\X.\\..Y", "A:\\X.\\..Y"},
      {"A:\\x.dat", "A:\\X.DAT"},
      {"a:\\X", "A:\\X"},
      {"A:\\X/Y", "A:\\X\\Y"},
      {"A:\\" + kHyo, "A:\\" + kHyo},
      {"A:\\" + std::string(76, 'N'), "A:\\" + std::string(76, 'N')},
      {"A:\\" + std::string(77, 'N'), "A:\\" + std::string(76, 'N')},
  };
  for (const Case& c : cases) EXPECT_EQ(files_.FullPath(c.in), c.out) << "in: " << c.in;
}

TEST_F(FullPathTest, CutsTo79BytesWithoutSplittingAPair) {
  std::string longName(90, 'N');
  EXPECT_EQ(files_.FullPath("\\" + longName), "A:\\" + std::string(76, 'N'));
  // A pair that would take bytes 79 and 80 is left out.
  std::string straddle = "\\" + std::string(75, 'N') + kHyo;
  EXPECT_EQ(files_.FullPath(straddle), "A:\\" + std::string(75, 'N'));
  EXPECT_EQ(files_.FullPath(straddle).size(), 78u);
}

TEST_F(FullPathTest, CurrentDirectoryAndChange) {
  EXPECT_EQ(files_.CurrentDirectory(0), "\\SUB");
  EXPECT_EQ(files_.CurrentDirectory(1), "\\X");
  EXPECT_EQ(files_.ChangeDirectory("NOSUCH"), kDosPathNotFound);
  EXPECT_EQ(files_.CurrentDirectory(0), "\\SUB");
  EXPECT_EQ(files_.ChangeDirectory(".."), 0);
  EXPECT_EQ(files_.CurrentDirectory(0), "\\");
  EXPECT_EQ(files_.FullPath(""), "A:\\");
}

TEST(SplitTest, DirNameAndExtension) {
  struct Case {
    std::string in, dir, name, ext;
  } cases[] = {
      {"A:\\SUB\\FOO.DAT", "A:\\SUB\\", "FOO", ".DAT"},
      {"B:NAME", "B:", "NAME", ""},
      {"A:\\SUB\\", "A:\\SUB\\", "", ""},
      {"LONGFILENAME.TEXT", "", "LONGFILE", ".TEX"},
      {"A:\\X.Y.Z", "A:\\", "X", ".Y.Z"},
      {"A:\\" + kHyo + "NAME.DAT", "A:\\", kHyo + "NAME", ".DAT"},
      {"A:\\DIR" + kHyo + "\\F", "A:\\DIR" + kHyo + "\\", "F", ""},
      {"ABCDEFG" + kHyo, "", "ABCDEFG", ""},  // the pair would be bytes 8 and 9
      {"\\" + std::string(80, 'D') + "\\F.X", "\\" + std::string(66, 'D'), "F", ".X"},
  };
  for (const Case& c : cases) {
    SplitPath s = Split(c.in);
    EXPECT_EQ(s.dir, c.dir) << c.in;
    EXPECT_EQ(s.name, c.name) << c.in;
    EXPECT_EQ(s.ext, c.ext) << c.in;
  }
}

TEST(WildcardTest, DosMatchingRules) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "FOO.DAT", true},
      {"*.*", "FOO", true},
      {"*", "FOO", true},
      {"*", "FOO.DAT", false},  // no dot: the extension must be empty
      {"*.dat", "foo.DAT", true},
      {"*.DAT", "FOO.DA", false},
      {"FO?.*", "FO", true},  // "?" also matches the end
      {"F?O.*", "FO", false},
      {"A*B.*", "AZZZ", true},  // what follows "*" in its part is ignored
      {"ABCDEFGHIJ.TXT", "ABCDEFGH.TXT", true},
      {"*.D??", "X.D", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"*.DAT", "..", false},
      {"????????.???", "ABCDEFGH.XYZ", true},
  };
  for (const Case& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

TEST(Valid83Test, NamesAsTheyStand) {
  struct Case {
    std::string name;
    bool valid;
  } cases[] = {
      {"FOO.DAT", true},   {"foo.dat", true},     {"A", true},          {"ABCDEFGH.ABC", true}, {"~1.X", true},
      {"$FFT$.DAT", true}, {kHyo + ".DAT", true}, {"ABCDEFGHI", false}, {"A.ABCD", false},      {"A.B.C", false},
      {".BASHRC", false},  {"A B", false},        {"A+B", false},       {"FOO.", false},        {"", false},
      {"\x95", false},     {"A*", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValid83(c.name), c.valid) << c.name;
}

}  // namespace
}  // namespace pc98
