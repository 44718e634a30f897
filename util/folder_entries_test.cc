#include "util/folder_entries.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "testing/temp_folder.h"

namespace util {
namespace {

namespace fs = std::filesystem;

std::map<std::string, unsigned char> List(FolderEntries& entries) {
  std::map<std::string, unsigned char> names;
  std::string_view name;
  unsigned char type;
  while (entries.Next(name, type)) names.emplace(name, type);
  return names;
}

TEST(FolderEntriesTest, EveryEntryButTheDotsWithItsKindThroughAnyBuffer) {
  kxtest::TempFolder temp{"folder_entries"};
  const fs::path dir = temp.path();
  fs::create_directory(dir / "SUB");
  fs::create_symlink("SUB", dir / "LINK");
  // More names than the small buffer takes at once.
  for (int i = 0; i < 200; ++i) std::ofstream(dir / ("FILE" + std::to_string(i) + ".DAT")) << i;

  FolderEntries own(dir);
  std::map<std::string, unsigned char> names = List(own);
  EXPECT_TRUE(own.whole());
  EXPECT_EQ(names.size(), 202u);
  EXPECT_FALSE(names.contains(".") || names.contains(".."));
  // tmpfs and ext4 give the kind; another file system may say DT_UNKNOWN.
  for (const auto& [name, type] : names) {
    const unsigned char want = name == "SUB" ? DT_DIR : name == "LINK" ? DT_LNK : DT_REG;
    EXPECT_TRUE(type == want || type == DT_UNKNOWN) << name;
  }

  std::vector<char> large(64 * 1024);
  FolderEntries given(dir, large);
  EXPECT_EQ(List(given), names);
  std::string_view name;
  unsigned char type;
  EXPECT_FALSE(given.Next(name, type));  // and stays at its end
}

TEST(FolderEntriesTest, AFolderNotThereGivesNothingAndIsNotWhole) {
  kxtest::TempFolder temp{"folder_entries"};
  std::ofstream(temp.path() / "FILE") << "x";
  for (const fs::path& p : {temp.path() / "MISSING", temp.path() / "FILE"}) {
    FolderEntries entries(p);
    EXPECT_TRUE(List(entries).empty());
    EXPECT_FALSE(entries.whole());
    EXPECT_LT(entries.fd(), 0);
  }
}

}  // namespace
}  // namespace util
