#include "pc98/dos_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "testing/temp_folder.h"

namespace fs = std::filesystem;

namespace pc98 {
namespace {

// データ in CP932.
const std::string kDataSjis = "\x83\x66\x81\x5b\x83\x5e";

class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(files_.MapDrive(0, root_)); }
  fs::path Touch(const fs::path& rel, const std::string& text = "x") {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary) << text;
    return root_ / rel;
  }
  // name -> attributes of every find answer.
  std::map<std::string, int> Find(const std::string& pattern, uint8_t mask, int* code = nullptr) {
    std::map<std::string, int> found;
    FindState st;
    FindEntry e;
    int r = files_.FindFirst(pattern, mask, st, e);
    if (code) *code = r;
    for (; r == 0; r = files_.FindNext(st, e)) found[e.name] = e.attr;
    return found;
  }

  kxtest::TempFolder temp_{"dosfiles"};
  const fs::path root_ = temp_.path();
  DosFiles files_;
};

TEST_F(DosFilesTest, FindAppliesAttributeMask) {
  Touch("plain.dat");
  fs::permissions(Touch("ro.dat"), fs::perms::owner_read | fs::perms::group_read);
  Touch(".hid.dat");
  fs::create_directories(root_ / "sub");

  using M = std::map<std::string, int>;
  const int a = kAttrArchive;
  EXPECT_EQ(Find("*.*", 0), (M{{"PLAIN.DAT", a}, {"RO.DAT", a | kAttrReadOnly}}));
  EXPECT_EQ(Find("*.*", kAttrReadOnly | kAttrArchive), Find("*.*", 0));
  EXPECT_EQ(Find("*.*", kAttrHidden), (M{{"PLAIN.DAT", a}, {"RO.DAT", a | kAttrReadOnly}}));
  EXPECT_EQ(Find("HID~1.DAT", kAttrHidden), (M{{"HID~1.DAT", a | kAttrHidden}}));
  EXPECT_EQ(Find("*.*", kAttrDirectory), (M{{"PLAIN.DAT", a}, {"RO.DAT", a | kAttrReadOnly}, {"SUB", kAttrDirectory}}));
  EXPECT_EQ(Find("*", kAttrDirectory), (M{{"SUB", kAttrDirectory}}));
  EXPECT_EQ(Find("p*.d?t", 0), (M{{"PLAIN.DAT", a}}));
  int code = 0;
  EXPECT_TRUE(Find("*.*", kAttrVolume, &code).empty());  // no volume label here
  EXPECT_EQ(code, kDosNoMoreFiles);
}

TEST_F(DosFilesTest, HostNamesBeginningWithADotAreHidden) {
  Touch(".hid.dat");
  Touch(".profile");
  Touch(".cache/in.dat");
  Touch("plain.dat");

  using M = std::map<std::string, int>;
  const int a = kAttrArchive, h = kAttrHidden, d = kAttrDirectory;
  const struct {
    const char* pattern;
    uint8_t mask;
    M found;
  } cases[] = {
      {"*.*", 0, M{{"PLAIN.DAT", a}}},
      {"*.*", kAttrReadOnly | kAttrArchive, M{{"PLAIN.DAT", a}}},  // the add-ins' look-up
      {"*.*", kAttrReadOnly | kAttrSystem | kAttrArchive, M{{"PLAIN.DAT", a}}},
      {"*.*", kAttrDirectory, M{{"PLAIN.DAT", a}}},
      // No listing shows them, even one that admits hidden files (the file
      // selector's); by name they are hidden files.
      {"*.*", kAttrHidden, M{{"PLAIN.DAT", a}}},
      {"*.*", kAttrHidden | kAttrSystem | kAttrDirectory | kAttrReadOnly | kAttrArchive, M{{"PLAIN.DAT", a}}},
      {"*.DAT", kAttrHidden, M{{"PLAIN.DAT", a}}},
      {"HID~1.DAT", 0, M{}},
      {"HID~1.DAT", kAttrHidden, M{{"HID~1.DAT", a | h}}},
      {"PROFIL~1", kAttrHidden, M{{"PROFIL~1", a | h}}},
      {"CACHE~1", kAttrHidden, M{}},  // a hidden folder needs both bits
      {"CACHE~1", kAttrHidden | kAttrDirectory, M{{"CACHE~1", d | h}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Find(c.pattern, c.mask), c.found) << c.pattern << " mask " << int(c.mask);

  // Named, they open, and the hidden folder is entered.
  fs::path host;
  EXPECT_EQ(files_.PrepareOpen("HID~1.DAT", false, host), 0);
  EXPECT_EQ(host, root_ / ".hid.dat");
  EXPECT_EQ(files_.PrepareOpen("a:profil~1", true, host), 0);
  EXPECT_EQ(host, root_ / ".profile");
  EXPECT_EQ(files_.PrepareOpen("CACHE~1\\IN.DAT", false, host), 0);
  EXPECT_EQ(host, root_ / ".cache" / "in.dat");
  EXPECT_EQ(files_.ChangeDirectory("CACHE~1"), 0);
  EXPECT_EQ(Find("*.*", 0), (M{{"IN.DAT", a}}));
}

TEST_F(DosFilesTest, FindDotEntriesOnlyInSubdirectories) {
  Touch("sub/in.dat", "12345");
  std::vector<std::string> names;
  FindState st;
  FindEntry e;
  for (int r = files_.FindFirst("A:\\SUB\\*.*", kAttrDirectory, st, e); r == 0; r = files_.FindNext(st, e))
    names.push_back(e.name);
  // The vector keeps the order, so the dot entries are required to come before the files.
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "IN.DAT"}));
  EXPECT_EQ(files_.FindFirst("A:\\SUB\\IN.DAT", 0, st, e), 0);
  EXPECT_EQ(e.size, 5u);
  // The root of a drive has no parent and lists neither "." nor "..".
  EXPECT_EQ(Find("A:\\*.*", kAttrDirectory), (std::map<std::string, int>{{"SUB", kAttrDirectory}}));
  EXPECT_TRUE(Find("A:\\SUB\\*.*", 0).count("IN.DAT"));
  EXPECT_FALSE(Find("A:\\SUB\\*.*", 0).count(".."));
}

TEST_F(DosFilesTest, FindErrors) {
  Touch("a.dat");
  struct Case {
    const char* pattern;
    int code;
  } cases[] = {
      {"*.TXT", kDosNoMoreFiles},       {"B.DAT", kDosFileNotFound},
      {"NODIR\\*.*", kDosPathNotFound}, {"A.DAT\\*.*", kDosPathNotFound},  // a file is not a folder
      {"Q:\\*.*", kDosPathNotFound},
  };
  for (const Case& c : cases) {
    FindState st;
    FindEntry e;
    EXPECT_EQ(files_.FindFirst(c.pattern, kAttrDirectory, st, e), c.code) << c.pattern;
  }
  FindState st;
  FindEntry e;
  ASSERT_EQ(files_.FindFirst("A.DAT", 0, st, e), 0);
  EXPECT_EQ(files_.FindNext(st, e), kDosNoMoreFiles);
}

TEST_F(DosFilesTest, AliasesForNamesThatAreNot83) {
  const char* hostNames[] = {"Long File Name.txt",
                             "Long Filename 2.txt",
                             "MixedCase.Dat",
                             "X.TXT",
                             "a.b.c",
                             "another long name.text",
                             "readme.md",
                             "x.txt",
                             "a\xF0\x9F\x98\x80.txt"};
  for (const char* n : hostNames) Touch(n);
  Touch("データ.dat");
  std::map<std::string, std::string> want = {
      {"LONGFI~1.TXT", "Long File Name.txt"},
      {"LONGFI~2.TXT", "Long Filename 2.txt"},
      {"MIXEDC~1.DAT", "MixedCase.Dat"},
      {"X.TXT", "X.TXT"},
      {"AB~1.C", "a.b.c"},
      {"ANOTHE~1.TEX", "another long name.text"},
      {"README.MD", "readme.md"},
      {"X~1.TXT", "x.txt"},
      {"A~1.TXT", "a\xF0\x9F\x98\x80.txt"},
      {kDataSjis + ".DAT", "データ.dat"},
  };
  std::map<std::string, std::string> got;
  for (const DosFiles::Listing& l : files_.List(root_)) got[l.dosName] = l.host.filename().string();
  EXPECT_EQ(got, want);

  // Every alias opens its host file, in any case.
  for (const auto& [dos, host] : want) {
    auto r = files_.Resolve("a:\\" + dos);
    ASSERT_TRUE(r) << dos;
    EXPECT_EQ(r->filename().string(), host);
  }
  auto lower = files_.Resolve("longfi~2.txt");
  ASSERT_TRUE(lower);
  EXPECT_EQ(lower->filename().string(), "Long Filename 2.txt");
}

TEST_F(DosFilesTest, AliasesDependOnlyOnTheFolderNames) {
  // The same names made in another order, and read again in a later run.
  const std::vector<std::string> names = {"Long File Name.txt", "long file name 2.txt", "LONGFI~2.TXT",
                                          "long file name 3.txt"};
  auto aliases = [](const DosFiles& files, const fs::path& dir) {
    std::map<std::string, std::string> got;
    for (const DosFiles::Listing& l : files.List(dir)) got[l.dosName] = l.host.filename().string();
    return got;
  };
  for (const std::string& n : names) Touch("one/" + n);
  for (auto it = names.rbegin(); it != names.rend(); ++it) Touch("two/" + *it);
  const std::map<std::string, std::string> want = {
      {"LONGFI~1.TXT", "Long File Name.txt"},
      {"LONGFI~2.TXT", "LONGFI~2.TXT"},
      {"LONGFI~3.TXT", "long file name 2.txt"},
      {"LONGFI~4.TXT", "long file name 3.txt"},
  };
  EXPECT_EQ(aliases(files_, root_ / "one"), want);
  EXPECT_EQ(aliases(files_, root_ / "two"), want);
  DosFiles nextRun;
  EXPECT_EQ(aliases(nextRun, root_ / "one"), want);
}

TEST_F(DosFilesTest, AFolderKeptFromAnEarlierLookUpShowsWhatChanged) {
  // Each change is made to a folder of old data that a look-up has just
  // read (and kept), and shows at the next one.
  const fs::path old = Touch("old file.dat");
  Touch("gone.dat");
  using M = std::map<std::string, int>;
  const int a = kAttrArchive;
  fs::path host;
  const struct {
    const char* change;
    std::function<void()> make;
    M found;
  } cases[] = {
      {"the machine makes a file",
       [&] {
         // PrepareOpen only supplies the host path; the stream on the next line makes the file.
         ASSERT_EQ(files_.PrepareOpen("NEW.DAT", true, host), 0);
         std::ofstream(host) << "x";
       },
       M{{"GONE.DAT", a}, {"NEW.DAT", a}, {"OLDFIL~1.DAT", a}}},
      {"one is made beside it", [&] { Touch("Outside.dat"); },
       M{{"GONE.DAT", a}, {"NEW.DAT", a}, {"OLDFIL~1.DAT", a}, {"OUTSIDE.DAT", a}}},
      {"one is removed", [&] { fs::remove(root_ / "gone.dat"); },
       M{{"NEW.DAT", a}, {"OLDFIL~1.DAT", a}, {"OUTSIDE.DAT", a}}},
      {"one is made read-only", [&] { fs::permissions(old, fs::perms::owner_read); },
       M{{"NEW.DAT", a}, {"OLDFIL~1.DAT", a | kAttrReadOnly}, {"OUTSIDE.DAT", a}}},
  };
  // The cases build on each other, so each expected map includes the changes before it and their
  // order is fixed.
  for (const auto& c : cases) {
    struct stat st;
    ASSERT_EQ(::stat(root_.c_str(), &st), 0);
    // Only the modification time moves, an hour back; UTIME_OMIT leaves the access time. A file
    // made or removed afterwards then gives the folder a clearly different time. Changing a file's
    // permissions does not touch the folder's time, so the read-only case must show without that
    // help.
    const timespec anHourAgo[2] = {{0, UTIME_OMIT}, {st.st_mtim.tv_sec - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, root_.c_str(), anHourAgo, 0), 0);
    // This look-up has the folder read before the change; without it Find could be the first to
    // read it in the opening case.
    ASSERT_TRUE(files_.Resolve("OLDFIL~1.DAT"));
    c.make();
    EXPECT_EQ(Find("*.*", 0), c.found) << c.change;
  }
  EXPECT_EQ(files_.PrepareOpen("OLDFIL~1.DAT", true, host), kDosAccessDenied);
}

TEST_F(DosFilesTest, HostNamesThatAreNotUtf8KeepTheirBytes) {
  // RFC 3629 UTF-8 only: C0h, C1h and F5h-F7h lead nothing, so these names
  // are not UTF-8 and stand as Shift-JIS bytes, not as characters to drop.
  const struct {
    const char* host;
    const char* dos;
  } cases[] = {
      {"a\xC0\xAF.dat", "A\xC0\xAF.DAT"},
      {"b\xC1\xBF.dat", "B\xC1\xBF.DAT"},
      {"c\xF5\x80\x80\x80.dat", "C\xF5\x80\x80\x80.DAT"},
      {"d\xF0\x9F\x98\x80.dat", "D~1.DAT"},  // UTF-8 that CP932 lacks: an alias
  };
  std::map<std::string, std::string> want, got;
  for (const auto& c : cases) {
    Touch(c.host);
    want[c.dos] = c.host;
  }
  for (const DosFiles::Listing& l : files_.List(root_)) got[l.dosName] = l.host.filename().string();
  EXPECT_EQ(got, want);
}

TEST_F(DosFilesTest, AliasedFoldersOnTheWay) {
  Touch("My Documents/data.dat");
  auto r = files_.Resolve("A:\\MYDOCU~1\\DATA.DAT");
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, root_ / "My Documents" / "data.dat");
  EXPECT_EQ(files_.ChangeDirectory("mydocu~1"), 0);
  // The current directory is held under its DOS name in upper case, not under the host name or as
  // typed.
  EXPECT_EQ(files_.CurrentDirectory(0), "\\MYDOCU~1");
  EXPECT_TRUE(files_.Resolve("DATA.DAT"));
}

TEST_F(DosFilesTest, CreatedFilesGetTheirDosName) {
  Touch("Long File Name.txt");
  Touch("lower.dat");
  fs::path host;
  ASSERT_EQ(files_.PrepareOpen("new.dat", true, host), 0);
  EXPECT_EQ(host, root_ / "NEW.DAT");
  ASSERT_EQ(files_.PrepareOpen(kDataSjis + ".dat", true, host), 0);
  // The CP932 bytes of the DOS name are turned into UTF-8 for the host.
  EXPECT_EQ(host, root_ / "データ.DAT");
  // An existing file is found by its DOS name, alias or not.
  ASSERT_EQ(files_.PrepareOpen("LONGFI~1.TXT", true, host), 0);
  EXPECT_EQ(host, root_ / "Long File Name.txt");
  ASSERT_EQ(files_.PrepareOpen("LOWER.DAT", true, host), 0);
  EXPECT_EQ(host, root_ / "lower.dat");
  // A long DOS name is cut to 8.3 as DOS does.
  ASSERT_EQ(files_.PrepareOpen("ABCDEFGHIJ.TEXT", true, host), 0);
  EXPECT_EQ(host, root_ / "ABCDEFGH.TEX");
  EXPECT_EQ(files_.PrepareOpen("NODIR\\X.DAT", true, host), kDosPathNotFound);
}

TEST_F(DosFilesTest, ReadOnlyFilesAndFolders) {
  fs::path ro = Touch("ro.dat");
  fs::permissions(ro, fs::perms::owner_read);
  Touch("locked/old.dat");
  // Read and execute stay so that the folder can still be listed and entered; only the write bit
  // is gone.
  fs::permissions(root_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  fs::path host;
  EXPECT_EQ(files_.PrepareOpen("RO.DAT", false, host), 0);
  EXPECT_EQ(files_.PrepareOpen("RO.DAT", true, host), kDosAccessDenied);
  EXPECT_EQ(files_.PrepareOpen("LOCKED\\NEW.DAT", true, host), kDosAccessDenied);
  // old.dat itself is writable; it is the folder that refuses the truncation.
  EXPECT_EQ(files_.PrepareOpen("LOCKED\\OLD.DAT", true, host), kDosAccessDenied);
  EXPECT_EQ(files_.PrepareOpen("LOCKED\\OLD.DAT", false, host), 0);
  EXPECT_FALSE(fs::exists(root_ / "locked" / "NEW.DAT"));
}

TEST_F(DosFilesTest, OpenErrorsAndInjectedFaults) {
  Touch("sub/a.dat");
  fs::path host;
  EXPECT_EQ(files_.PrepareOpen("SUB\\B.DAT", false, host), kDosFileNotFound);
  EXPECT_EQ(files_.PrepareOpen("NODIR\\A.DAT", false, host), kDosPathNotFound);
  EXPECT_EQ(files_.PrepareOpen("SUB", false, host), kDosAccessDenied);

  // SUB\A.DAT exists and would open with 0, so the 100 can only come from the fault.
  files_.faults().FailOpen("A:\\*.DAT", 100);  // "*" reaches into SUB
  EXPECT_EQ(files_.PrepareOpen("SUB\\A.DAT", false, host), 100);
  files_.faults().Clear();

  files_.faults().VanishOnOpen("*\\A.DAT");
  FindState st;
  FindEntry e;
  EXPECT_EQ(files_.FindFirst("SUB\\A.DAT", 0, st, e), 0);  // still there for the look-up
  // The armed fault deletes the host file during the open, which is why it has to be made again
  // below.
  EXPECT_EQ(files_.PrepareOpen("SUB\\A.DAT", false, host), kDosFileNotFound);
  EXPECT_FALSE(fs::exists(root_ / "sub" / "a.dat"));
  Touch("sub/a.dat");
  EXPECT_EQ(files_.PrepareOpen("SUB\\A.DAT", false, host), 0);  // armed once
}

TEST(IoFaultsTest, PathPatterns) {
  struct Case {
    const char* pattern;
    const char* path;
    bool match;
  } cases[] = {
      {"A:\\*.DAT", "A:\\SUB\\X.DAT", true},    {"a:\\*.dat", "A:\\X.DAT", true}, {"*.DAT", "B:\\DIR\\X.DAT", true},
      {"A:\\*.DAT", "B:\\X.DAT", false},        {"A:\\*.*", "A:\\NOEXT", true},   {"A:\\?.DAT", "A:\\XY.DAT", false},
      {"A:\\$FFT$.DAT", "A:\\$FFT$.DAT", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IoFaults::PathMatch(c.pattern, c.path), c.match) << c.pattern << " ~ " << c.path;
}

TEST(IoFaultsTest, DiskBudget) {
  IoFaults f;
  EXPECT_TRUE(f.Spend(1u << 30));  // no budget: no limit
  // The amount spent before this does not count. Of 10, 6 leaves 4; 5 is refused and 4 remains; 4
  // brings it to 0, so even 1 is refused.
  f.DiskFullAfter(10);
  EXPECT_TRUE(f.Spend(6));
  EXPECT_FALSE(f.Spend(5));  // refused whole, budget kept
  EXPECT_TRUE(f.Spend(4));
  EXPECT_FALSE(f.Spend(1));
}

TEST_F(DosFilesTest, FileTimeRoundTrip) {
  Touch("t.dat");
  struct Case {
    int y, mo, d, h, mi, s;
  } cases[] = {
      {1980, 1, 1, 0, 0, 0},
      {2023, 7, 15, 13, 45, 58},
      {1999, 12, 31, 23, 59, 58},
      {2107, 12, 31, 23, 59, 58},
  };
  for (const Case& c : cases) {
    uint16_t date = PackDosDate(c.y, c.mo, c.d), time = PackDosTime(c.h, c.mi, c.s);
    ASSERT_EQ(files_.SetFileTime("T.DAT", date, time), 0);
    uint16_t gotDate = 0, gotTime = 0;
    ASSERT_EQ(files_.GetFileTime("T.DAT", gotDate, gotTime), 0);
    EXPECT_EQ(gotDate, date) << c.y;
    EXPECT_EQ(gotTime, time) << c.y;
    // The host sees the same local time.
    struct stat st;
    ASSERT_EQ(stat((root_ / "t.dat").c_str(), &st), 0);
    std::tm tm{};
    localtime_r(&st.st_mtime, &tm);
    EXPECT_EQ(tm.tm_year + 1900, c.y);
    EXPECT_EQ(tm.tm_hour, c.h);
    EXPECT_EQ(tm.tm_sec, c.s);
  }
  EXPECT_EQ(PackDosDate(2023, 7, 15), ((2023 - 1980) << 9) | (7 << 5) | 15);
  EXPECT_EQ(PackDosTime(13, 45, 59), (13 << 11) | (45 << 5) | 29);  // seconds in twos
  uint16_t d, t;
  EXPECT_EQ(files_.GetFileTime("NONE.DAT", d, t), kDosFileNotFound);
}

TEST_F(DosFilesTest, DrivesAndSelection) {
  EXPECT_EQ(files_.NumberOfDrives(), 1);
  EXPECT_FALSE(files_.MapDrive(2, root_ / "missing"));
  fs::create_directories(root_ / "d");
  ASSERT_TRUE(files_.MapDrive(3, root_ / "d"));
  // B and C are unmapped but still count, as the highest drive is D, number 3.
  EXPECT_EQ(files_.NumberOfDrives(), 4);
  // The answer is the same whether or not the drive was changed, so only CurrentDrive tells the
  // two apart.
  EXPECT_EQ(files_.SelectDrive(1), 4);  // B is not mapped: stays on A
  EXPECT_EQ(files_.CurrentDrive(), 0);
  EXPECT_EQ(files_.SelectDrive(3), 4);
  EXPECT_EQ(files_.CurrentDrive(), 3);
  EXPECT_EQ(files_.FullPath("x"), "D:\\X");
}

}  // namespace
}  // namespace pc98
