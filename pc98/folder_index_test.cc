#include "pc98/folder_index.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "testing/temp_folder.h"

namespace pc98 {
namespace {

namespace fs = std::filesystem;

class FolderCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { Touch("long file name.dat"); }

  void Touch(const std::string& name) { std::ofstream(dir_ / name) << "x"; }
  // The folder's time set back an hour, as for a folder of data made
  // before the run; or set to `to`.
  timespec Age(std::optional<timespec> to = std::nullopt) {
    struct stat st;
    ::stat(dir_.c_str(), &st);
    timespec times[2] = {{0, UTIME_OMIT}, to.value_or(timespec{st.st_mtim.tv_sec - 3600, 0})};
    EXPECT_EQ(::utimensat(AT_FDCWD, dir_.c_str(), times, 0), 0);
    return times[1];
  }
  bool Has(const char* dosName) { return cache_.Get(dir_)->Find(dosName) != nullptr; }

  kxtest::TempFolder temp_{"folders"};
  const fs::path dir_ = temp_.path();
  FolderCache cache_;
};

TEST_F(FolderCacheTest, ASettledFolderIsReadOnceUntilItChanges) {
  Age();
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(Has("LONGFI~1.DAT"));
  EXPECT_EQ(cache_.reads(), 1u);

  Touch("another long name.dat");  // from outside the machine
  EXPECT_TRUE(Has("ANOTHE~1.DAT"));
  EXPECT_EQ(cache_.reads(), 2u);

  Age();
  EXPECT_TRUE(Has("ANOTHE~1.DAT"));
  cache_.Forget(dir_);
  EXPECT_TRUE(Has("ANOTHE~1.DAT"));
  EXPECT_EQ(cache_.reads(), 4u);
}

TEST_F(FolderCacheTest, AFolderChangedJustNowIsReadEveryTime) {
  // A change in the same tick of the file system's clock leaves the
  // folder's time as it was: shown here by setting it back.
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const timespec stamp = Age(now);
  EXPECT_FALSE(Has("B.DAT"));
  Touch("b.dat");
  Age(stamp);
  EXPECT_TRUE(Has("B.DAT"));
}

TEST_F(FolderCacheTest, NanosecondTimesSettleInATenthOfASecond) {
  struct statfs where;
  ASSERT_EQ(::statfs(dir_.c_str(), &where), 0);
  if (where.f_type != EXT4_SUPER_MAGIC && where.f_type != TMPFS_MAGIC) {
    GTEST_SKIP() << "the temporary folder is on another file system";
  }
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  // Half a second ago, to the nanosecond: kept.
  Age(timespec{now.tv_sec - 1, 500'000'001});
  EXPECT_TRUE(Has("LONGFI~1.DAT"));
  EXPECT_TRUE(Has("LONGFI~1.DAT"));
  EXPECT_EQ(cache_.reads(), 1u);
  // A second ago in whole seconds, as a file system that keeps no more
  // gives it: read again.
  Age(timespec{now.tv_sec - 1, 0});
  EXPECT_TRUE(Has("LONGFI~1.DAT"));
  EXPECT_TRUE(Has("LONGFI~1.DAT"));
  EXPECT_EQ(cache_.reads(), 3u);
}

TEST_F(FolderCacheTest, AFolderWithLinksIsReadEveryTime) {
  // What a link names changes without its folder.
  fs::create_symlink(dir_ / "target.dat", dir_ / "link.dat");
  Age();
  EXPECT_FALSE(Has("LINK.DAT"));
  Touch("target.dat");
  EXPECT_TRUE(Has("LINK.DAT"));  // the folder changed too: TARGET.DAT is new
  Age();
  fs::remove(dir_ / "target.dat");
  Age();
  EXPECT_FALSE(Has("LINK.DAT"));
  EXPECT_FALSE(Has("TARGET.DAT"));
}

TEST_F(FolderCacheTest, AFolderThatIsGoneIsEmpty) {
  Age();
  EXPECT_TRUE(Has("LONGFI~1.DAT"));
  fs::remove_all(dir_);
  EXPECT_TRUE(cache_.Get(dir_)->entries().empty());
}

}  // namespace
}  // namespace pc98
