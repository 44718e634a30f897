#include "pc98/drive_bounds.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pc98/machine.h"
#include "pc98/text_file.h"
#include "testing/file_text.h"
#include "testing/temp_folder.h"

namespace fs = std::filesystem;

namespace pc98 {
namespace {

// A drive folder beside a folder outside it, with links planted in the
// drive. Every DOS write either stays in the drive or fails with 5, and
// the outside folder is never touched.
class DriveBoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = temp_.emplace("bounds").path();
    fs::create_directories(drive() / "sub");
    fs::create_directories(outside());
    Put(outside() / "victim.dat", "victim");
    Put(drive() / "real.dat", "real");
    ASSERT_TRUE(machine_.files().MapDrive(0, drive()));
  }
  void TearDown() override { temp_.reset(); }

  fs::path drive() const { return base_ / "drive"; }
  fs::path outside() const { return base_ / "outside"; }
  static void Put(const fs::path& p, const std::string& bytes) { kxtest::WriteFile(p, bytes); }
  static std::string Get(const fs::path& p) { return kxtest::ReadFile(p); }
  // Every name under `dir` with its bytes (links as "-> target").
  static std::map<std::string, std::string> Tree(const fs::path& dir) {
    std::map<std::string, std::string> tree;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
      const std::string name = fs::relative(e.path(), dir).string();
      if (e.is_symlink()) {
        tree[name] = "-> " + fs::read_symlink(e.path()).string();
      } else if (e.is_regular_file()) {
        tree[name] = Get(e.path());
      } else {
        tree[name] = "/";
      }
    }
    return tree;
  }
  // Rewrite, write "new", close: the I/O result.
  int Write(const std::string& dosPath) {
    TextFile f(machine_);
    f.Assign(dosPath);
    f.Rewrite();
    f.Write("new");
    if (f.isOpen()) f.Close();
    return machine_.ioStatus().Take();
  }

  std::optional<kxtest::TempFolder> temp_;  // new for each case
  fs::path base_;
  Machine machine_;
};

TEST_F(DriveBoundsTest, WritesThroughLinksStayInTheDrive) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, std::string>> links;  // name in the drive -> target
    const char* dosPath;
    int code;
    const char* written;  // the file inside that holds "new", for code 0
  } cases[] = {
      {"a link to a file outside", {{"OK.DAT", "../outside/victim.dat"}}, "A:\\OK.DAT", 5, nullptr},
      {"an absolute link to a file outside", {{"OK.DAT", "@/victim.dat"}}, "A:\\OK.DAT", 5, nullptr},
      {"a dangling link out", {{"$FFT$.DAT", "../outside/made.dat"}}, "A:\\$FFT$.DAT", 5, nullptr},
      {"a dangling absolute link out", {{"NEW.DAT", "@/made.dat"}}, "A:\\NEW.DAT", 5, nullptr},
      {"a link to a folder outside", {{"OUT", "../outside"}}, "A:\\OUT\\X.DAT", 5, nullptr},
      {"a link to a folder outside, file there", {{"OUT", "../outside"}}, "A:\\OUT\\VICTIM.DAT", 5, nullptr},
      {"a link to the drive's parent", {{"UP", ".."}}, "A:\\UP\\OUTSIDE\\X.DAT", 5, nullptr},
      {"a link that climbs out from a folder",
       {{"sub/BACK.DAT", "../../outside/victim.dat"}},
       "A:\\SUB\\BACK.DAT",
       5,
       nullptr},
      {"a chain that ends outside", {{"A.DAT", "B.DAT"}, {"B.DAT", "../outside/made.dat"}}, "A:\\A.DAT", 5, nullptr},
      {"a loop of links", {{"L1.DAT", "L2.DAT"}, {"L2.DAT", "L1.DAT"}}, "A:\\L1.DAT", 5, nullptr},
      {"DOS's own .. stops at the root", {}, "A:\\..\\..\\X.DAT", 0, "X.DAT"},
      {"a link to a file inside", {{"LINK.DAT", "real.dat"}}, "A:\\LINK.DAT", 0, "real.dat"},
      {"a link that climbs and comes back", {{"sub/IN.DAT", "../real.dat"}}, "A:\\SUB\\IN.DAT", 0, "real.dat"},
      {"an absolute link inside", {{"ABS.DAT", "%/sub/abs.dat"}}, "A:\\ABS.DAT", 0, "sub/abs.dat"},
      {"a dangling link inside", {{"NEW.DAT", "sub/made.dat"}}, "A:\\NEW.DAT", 0, "sub/made.dat"},
      {"a link to a folder inside", {{"IN", "sub"}}, "A:\\IN\\X.DAT", 0, "sub/X.DAT"},
      {"a link to a folder, named out and back in", {{"IN", "../drive/sub"}}, "A:\\IN\\X.DAT", 0, "sub/X.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    for (const auto& [name, target] : c.links) {
      std::string to = target;
      if (to[0] == '@') to = outside().string() + to.substr(1);
      if (to[0] == '%') to = drive().string() + to.substr(1);
      fs::create_symlink(to, drive() / name);
    }
    const auto outsideBefore = Tree(outside());
    EXPECT_EQ(Write(c.dosPath), c.code);
    EXPECT_EQ(Tree(outside()), outsideBefore);
    if (c.written) {
      EXPECT_EQ(Get(drive() / c.written), "new");
    }
    // Each link is still the link it was.
    for (const auto& [name, target] : c.links) EXPECT_TRUE(fs::is_symlink(drive() / name)) << name;
  }
}

TEST_F(DriveBoundsTest, ReadsFollowLinksAnywhere) {
  fs::create_symlink("../outside/victim.dat", drive() / "OK.DAT");
  fs::create_symlink("../outside", drive() / "OUT");
  for (const char* path : {"A:\\OK.DAT", "A:\\OUT\\VICTIM.DAT"}) {
    SCOPED_TRACE(path);
    TextFile f(machine_);
    f.Assign(path);
    f.Reset();
    EXPECT_EQ(f.ReadString(), "victim");
    f.Close();
    EXPECT_EQ(machine_.ioStatus().Take(), 0);
  }
}

TEST_F(DriveBoundsTest, TimesAreSetOnlyInsideTheDrive) {
  fs::create_symlink("../outside/victim.dat", drive() / "OK.DAT");
  fs::create_symlink("real.dat", drive() / "IN.DAT");
  const fs::file_time_type victimTime = fs::last_write_time(outside() / "victim.dat");
  const uint16_t date = PackDosDate(1999, 12, 31), time = PackDosTime(23, 58, 0);
  DosFiles& files = machine_.files();
  EXPECT_EQ(files.SetFileTime("A:\\OK.DAT", date, time), 5);
  EXPECT_EQ(files.SetFileTime("A:\\IN.DAT", date, time), 0);
  {
    // A file opened for reading through a link out is no file to stamp.
    TextFile f(machine_);
    f.Assign("A:\\OK.DAT");
    f.Reset();
    EXPECT_EQ(f.SetFileTime(date, time), 5);
    f.Close();
  }
  EXPECT_EQ(fs::last_write_time(outside() / "victim.dat"), victimTime);
  uint16_t d = 0, t = 0;
  ASSERT_TRUE(HostFileTime(drive() / "real.dat", d, t));
  EXPECT_EQ(std::make_pair(d, t), std::make_pair(date, time));
}

TEST_F(DriveBoundsTest, ResolveForCreateAndVanishKeepToTheDrive) {
  fs::create_symlink("../outside", drive() / "OUT");
  fs::create_symlink("../outside/victim.dat", drive() / "OK.DAT");
  DosFiles& files = machine_.files();
  EXPECT_FALSE(files.ResolveForCreate("A:\\OUT\\X.SVG"));
  EXPECT_FALSE(files.ResolveForCreate("A:\\OK.DAT"));
  EXPECT_EQ(files.ResolveForCreate("A:\\SUB\\X.SVG"), drive() / "sub" / "X.SVG");
  fs::path host;
  EXPECT_EQ(files.ResolveForWriting("A:\\OUT\\X.SVG", host), 5);  // so a caller can say why
  EXPECT_EQ(files.ResolveForWriting("A:\\NONE\\X.SVG", host), 3);
  // The injected vanishing of a file reached through a folder link out
  // removes nothing outside.
  files.faults().VanishOnOpen("A:\\OUT\\VICTIM.DAT");
  files.PrepareOpen("A:\\OUT\\VICTIM.DAT", false, host);
  EXPECT_EQ(Get(outside() / "victim.dat"), "victim");
}

TEST_F(DriveBoundsTest, ADriveFolderThatIsALinkTakesWrites) {
  fs::create_symlink("drive", base_ / "data");
  ASSERT_TRUE(machine_.files().MapDrive(1, base_ / "data"));
  EXPECT_EQ(Write("B:\\SUB\\X.DAT"), 0);
  EXPECT_EQ(Get(drive() / "sub" / "X.DAT"), "new");
}

TEST(InsideFolderTest, ComparesWholeComponents) {
  EXPECT_TRUE(InsideFolder("/a/b", "/a/b"));
  EXPECT_TRUE(InsideFolder("/a/b", "/a/b/c"));
  EXPECT_FALSE(InsideFolder("/a/b", "/a/bc"));
  EXPECT_FALSE(InsideFolder("/a/b", "/a"));
  EXPECT_TRUE(InsideFolder("/", "/anything"));
  EXPECT_FALSE(InsideFolder("", "/a"));
}

}  // namespace
}  // namespace pc98
