#include "host/path_argument.h"

#include <gtest/gtest.h>

#include <fstream>

#include "pc98/sjis.h"
#include "testing/temp_folder.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Drive A: a folder with ONE.DAT, "long name.dat", data/line.dat and a
// folder "measurement data"; B: a folder beside it.
class PathArgumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a_ = top_ / "work";
    fs::create_directories(a_ / "data");
    fs::create_directories(a_ / "measurement data");
    fs::create_directories(top_ / "other");
    for (const fs::path& f : {a_ / "ONE.DAT", a_ / "long name.dat", a_ / "data" / "line.dat",
                              a_ / "measurement data" / "run.dat", top_ / "outside.dat"}) {
      std::ofstream(f) << "1 2\n";
    }
    files_.MapDrive(0, a_);
  }

  struct Answer {
    std::string dosPath;  // UTF-8, or the error
    bool renamed = false;
    bool ok = false;
  };
  Answer Of(const std::string& typed, PathWanted wanted) {
    util::Result<DosPathArgument> r = DosPathOf(files_, typed, wanted);
    if (!r) return {r.error(), false, false};
    return {pc98::SjisToUtf8(r->dosPath), r->renamed, true};
  }

  kxtest::TempFolder temp_{"patharg"};
  const fs::path top_ = temp_.path();
  fs::path a_;
  pc98::DosFiles files_;
};

TEST_F(PathArgumentTest, HostAndDosPathsBecomeTheDosPathOfTheFile) {
  const struct {
    std::string typed;
    PathWanted wanted;
    std::string dosPath;
    bool renamed;
  } cases[] = {
      {"ONE.DAT", PathWanted::kFile, "A:\\ONE.DAT", false},
      {"one.dat", PathWanted::kFile, "A:\\ONE.DAT", false},
      {"A:\\ONE.DAT", PathWanted::kFile, "A:\\ONE.DAT", false},
      {"a:/one.dat", PathWanted::kFile, "A:\\ONE.DAT", false},
      {"data/line.dat", PathWanted::kFile, "A:\\DATA\\LINE.DAT", false},
      {"./data/../ONE.DAT", PathWanted::kFile, "A:\\ONE.DAT", false},
      {(a_ / "data" / "line.dat").string(), PathWanted::kFile, "A:\\DATA\\LINE.DAT", false},
      {(a_ / "long name.dat").string(), PathWanted::kFile, "A:\\LONGNA~1.DAT", true},
      {"long name.dat", PathWanted::kFile, "A:\\LONGNA~1.DAT", true},
      {"LONGNA~1.DAT", PathWanted::kFile, "A:\\LONGNA~1.DAT", false},
      {"measurement data/run.dat", PathWanted::kFile, "A:\\MEASUR~1\\RUN.DAT", true},
      // A new file: its folder inside a drive, the name DOS gives it.
      {"WORK.PRM", PathWanted::kNewFile, "A:\\WORK.PRM", false},
      {"data/work.prm", PathWanted::kNewFile, "A:\\DATA\\WORK.PRM", false},
      {"long name.prm", PathWanted::kNewFile, "A:\\LONGNAME.PRM", true},
      {"results_final.prm", PathWanted::kNewFile, "A:\\RESULTS_.PRM", true},
      {"A:\\results_final.prm", PathWanted::kNewFile, "A:\\RESULTS_.PRM", true},
      {(a_ / "run.2024.prm").string(), PathWanted::kNewFile, "A:\\RUN2024.PRM", true},
      // An existing file is itself, also for save.
      {"long name.dat", PathWanted::kNewFile, "A:\\LONGNA~1.DAT", true},
  };
  for (const auto& c : cases) {
    const Answer a = Of(c.typed, c.wanted);
    EXPECT_TRUE(a.ok) << c.typed << ": " << a.dosPath;
    EXPECT_EQ(a.dosPath, c.dosPath) << c.typed;
    EXPECT_EQ(a.renamed, c.renamed) << c.typed;
  }
}

TEST_F(PathArgumentTest, WhatNamesNoFileOrLeavesTheDrivesIsRefusedSayingWhy) {
  const struct {
    std::string typed;
    PathWanted wanted;
    std::string says;
  } cases[] = {
      {"NONE.DAT", PathWanted::kFile, "A:\\NONE.DAT: no such file"},
      {"A:\\NONE.DAT", PathWanted::kFile, "A:\\NONE.DAT: no such file"},
      {(a_ / "none.dat").string(), PathWanted::kFile, (a_ / "none.dat").string() + ": no such file"},
      {"nofolder/x.dat", PathWanted::kFile, "A:\\NOFOLDER: no such folder"},
      {"nofolder/x.prm", PathWanted::kNewFile, "A:\\NOFOLDER: no such folder"},
      {"A:\\NOFOLDER\\X.PRM", PathWanted::kNewFile, "no such folder A:\\NOFOLDER\\"},
      {"data", PathWanted::kFile, "\"data\" is a folder (A:\\DATA), not a file"},
      {"data/", PathWanted::kNewFile, "is a folder (A:\\DATA)"},
      {"A:\\DATA", PathWanted::kFile, "A:\\DATA is a folder, not a file"},
      {"A:\\DATA", PathWanted::kNewFile, "A:\\DATA is a folder, not a file"},
      {"ONE.DAT/x", PathWanted::kFile, "A:\\ONE.DAT is a file, not a folder"},
      {"../outside.dat", PathWanted::kFile,
       "\"../outside.dat\" (" + (top_ / "outside.dat").string() + ") is outside every drive (A: " + a_.string() +
           "); --drive X=DIR makes a folder a drive"},
      {(top_ / "outside.dat").string(), PathWanted::kFile, "is outside every drive"},
      {(top_ / "other" / "new.prm").string(), PathWanted::kNewFile, "is outside every drive"},
      {"..\\X.DAT", PathWanted::kFile, "\"..\\X.DAT\": \"..\" above the root of its drive"},
      {"A:\\DATA\\..\\..\\ONE.DAT", PathWanted::kFile, "above the root"},
      {"Q:\\ONE.DAT", PathWanted::kFile, "Q: is no drive (A: " + a_.string() + "); --drive Q=DIR"},
      {"*.DAT", PathWanted::kFile, "a wildcard names no one file"},
      {"", PathWanted::kFile, "no path given"},
      {"A:\\long name.prm", PathWanted::kNewFile, "not a DOS file name"},
      {".prm", PathWanted::kNewFile, "no DOS name can be made of"},
  };
  for (const auto& c : cases) {
    const Answer a = Of(c.typed, c.wanted);
    EXPECT_FALSE(a.ok) << c.typed << " gave " << a.dosPath;
    EXPECT_NE(a.dosPath.find(c.says), std::string::npos) << c.typed << ": " << a.dosPath;
  }
}

TEST_F(PathArgumentTest, RelativePathsStartInTheCurrentDosDirectory) {
  ASSERT_EQ(files_.ChangeDirectory("\\DATA"), 0);
  EXPECT_EQ(Of("line.dat", PathWanted::kFile).dosPath, "A:\\DATA\\LINE.DAT");
  EXPECT_EQ(Of("../ONE.DAT", PathWanted::kFile).dosPath, "A:\\ONE.DAT");
  EXPECT_EQ(Of("..\\ONE.DAT", PathWanted::kFile).dosPath, "A:\\ONE.DAT");
  EXPECT_NE(Of("..\\..\\ONE.DAT", PathWanted::kFile).dosPath.find("above the root"), std::string::npos);

  // A folder that is a drive of its own is reached through it.
  files_.MapDrive(1, top_ / "other");
  EXPECT_EQ(Of((top_ / "other" / "new.prm").string(), PathWanted::kNewFile).dosPath, "B:\\NEW.PRM");
  files_.MapDrive(2, a_ / "data");
  EXPECT_EQ(Of((a_ / "data" / "line.dat").string(), PathWanted::kFile).dosPath, "C:\\LINE.DAT");
}

TEST(DosPathArgumentTest, TheNoteNamesWhatWasTypedOnlyWhenANameChanged) {
  DosPathArgument a{"A:\\LONGNA~1.DAT", "long name.dat", true};
  EXPECT_EQ(a.Note(), " (the DOS name of long name.dat)");
  a.renamed = false;
  EXPECT_EQ(a.Note(), "");
}

}  // namespace
}  // namespace host
