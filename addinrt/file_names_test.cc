#include "addinrt/file_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "pc98/machine.h"
#include "testing/temp_folder.h"

namespace addinrt {
namespace {

namespace fs = std::filesystem;

TEST(NameWithoutDirectory, KeepsNameAndExtension) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"", ""},          {"A:\\SUB\\DATA.DAT", "DATA.DAT"}, {"DATA", "DATA"}, {"B:X.Y", "X.Y"},
      {"A:\\SUB\\", ""}, {"A:\\$FFT$.DAT", "$FFT$.DAT"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameWithoutDirectory(c.path), c.name) << c.path;
}

class CompleteFileNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "SUB");
    std::ofstream(root_ / "DATA.DAT") << "1\r\n";
    std::ofstream(root_ / "README") << "x";
    ASSERT_TRUE(machine_.files().MapDrive(0, root_));
  }
  kxtest::TempFolder temp_{"complete"};
  const fs::path root_ = temp_.path();
  pc98::Machine machine_;
};

TEST_F(CompleteFileNameTest, CompletesToAFullPathWithPattern) {
  struct Case {
    const char* typed;
    const char* defaultExt;
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
  } cases[] = {
      // A directory typed alone: the directory, "*" and the default.
      {"sub", ".PRM", "A:\\SUB\\*.PRM", "A:\\SUB\\", "*", ".PRM"},
      {"sub", "", "A:\\SUB\\*", "A:\\SUB\\", "*", ""},
      {"A:\\SUB\\", ".*", "A:\\SUB\\*.*", "A:\\SUB\\", "*", ".*"},
      // A name without extension gets the default, found or not.
      {"data", ".PRM", "A:\\DATA.PRM", "A:\\", "DATA", ".PRM"},
      {"new", "", "A:\\NEW", "A:\\", "NEW", ""},
      {"data.dat", ".PRM", "A:\\DATA.DAT", "A:\\", "DATA", ".DAT"},
      {"", ".*", "A:\\*.*", "A:\\", "*", ".*"},
      {"*.dat", "", "A:\\*.DAT", "A:\\", "*", ".DAT"},
      {"sub\\..\\readme", "", "A:\\README", "A:\\", "README", ""},
      // A wildcard is not looked up, even when it names only the directory.
      {"su?", "", "A:\\SU?", "A:\\", "SU?", ""},
  };
  for (const Case& c : cases) {
    std::string path = c.typed, dir = "x", name = "x", ext = "x";
    CompleteFileName(machine_.files(), path, dir, name, ext, c.defaultExt);
    EXPECT_EQ(path, c.path) << c.typed;
    EXPECT_EQ(dir, c.dir) << c.typed;
    EXPECT_EQ(name, c.name) << c.typed;
    EXPECT_EQ(ext, c.ext) << c.typed;
  }
}

TEST_F(CompleteFileNameTest, PathsStayWithin79Bytes) {
  std::string deep = "A:\\";
  while (deep.size() < 70) deep += "DIRNAME\\";
  std::string path = deep + "FILENAME";
  std::string dir, name, ext;
  CompleteFileName(machine_.files(), path, dir, name, ext, ".PRM");
  EXPECT_LE(path.size(), 79u);
  EXPECT_EQ(path, (dir + name + ext).substr(0, 79));
}

}  // namespace
}  // namespace addinrt
