#include "testing/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testing/file_text.h"

namespace kxtest {
namespace {

namespace fs = std::filesystem;

TEST(TempFolderTest, GoesWithAllItHoldsButWhatItsLinksName) {
  const TempFolder outside("outside");
  WriteFile(outside / "victim", "victim");
  fs::permissions(outside / "victim", fs::perms::owner_read);
  fs::path made;
  {
    const TempFolder folder("a/b c");  // a name it cannot take as it is
    made = folder.path();
    EXPECT_EQ(made.parent_path(), fs::temp_directory_path());
    EXPECT_EQ(made.filename().string().rfind("kx_a_b_c_", 0), 0u) << made;
    fs::create_directories(folder / "sub" / "deeper");
    WriteFile(folder / "sub" / "deeper" / "file", "x");
    fs::create_symlink(outside / "victim", folder / "link");
    // A test that takes its folder's modes away.
    fs::permissions(folder / "sub" / "deeper", fs::perms::none);
    fs::permissions(folder / "sub", fs::perms::owner_read);
    EXPECT_NE(TempFolder("other").path(), made);
  }
  EXPECT_FALSE(fs::exists(made));
  EXPECT_EQ(ReadFile(outside / "victim"), "victim");
  EXPECT_EQ(fs::status(outside / "victim").permissions() & fs::perms::all, fs::perms::owner_read);
}

TEST(FileTextTest, LinesAreSplitAtLineFeeds) {
  EXPECT_EQ(Lines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(Lines("a\nb\n"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(Lines("").empty());
}

}  // namespace
}  // namespace kxtest
