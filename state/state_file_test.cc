#include "state/state_file.h"

#include <gtest/gtest.h>

#include <iterator>

#include "addinrt/host_area.h"
#include "addinrt/host_info.h"
#include "state/host_segment.h"
#include "testing/file_text.h"
#include "testing/temp_folder.h"

namespace state {
namespace {

namespace fs = std::filesystem;

class StateFileTest : public ::testing::Test {
 protected:
  static std::vector<uint8_t> FreshImage() {
    pc98::Memory memory;
    HostSegment segment(memory, 0x1000);
    segment.FillDefaults();
    std::vector<uint8_t> image = segment.Image();
    // Bytes all over the segment, the signature left whole.
    for (size_t i = 0; i < image.size(); i += 97) image[i] ^= static_cast<uint8_t>(i | 1);
    return image;
  }
  static std::string Read(const fs::path& p) { return kxtest::ReadFile(p); }
  static void Write(const fs::path& p, const std::string& bytes) { kxtest::WriteFile(p, bytes); }

  kxtest::TempFolder temp_{"state"};
  const fs::path dir_ = temp_.path();
};

TEST_F(StateFileTest, SavedImageLoadsBackByteForByte) {
  std::vector<uint8_t> image = FreshImage();
  fs::path p = dir_ / "state";
  ASSERT_TRUE(SaveStateFile(p, image).ok());
  EXPECT_EQ(fs::file_size(p), kStateSize);
  util::Result<StateImage> load = LoadStateFile(p);
  ASSERT_TRUE(load.ok()) << load.error();
  EXPECT_EQ(*load, image);
  // Saving again replaces the file and leaves no temporary file behind.
  image[5] = 0x55;
  ASSERT_TRUE(SaveStateFile(p, image).ok());
  EXPECT_EQ(*LoadStateFile(p), image);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(StateFileTest, MissingFileMeansDefaults) {
  util::Result<StateImage> load = LoadStateFile(dir_ / "none");
  ASSERT_TRUE(load.ok()) << load.error();
  EXPECT_FALSE(load->has_value());
}

TEST_F(StateFileTest, WrongSizeOrKindIsRefusedAndLeftAlone) {
  std::vector<uint8_t> image = FreshImage();
  std::string good(image.begin(), image.end());
  const size_t info = addinrt::HostOffset(addinrt::HostPointer::kHostInfo);
  std::string noSignature = good, otherVersion = good, otherChar = good, evil = good;
  noSignature[info + 2] = 'k';
  otherVersion[info + addinrt::HostInfoView::kVersion + 8] = '2';
  otherChar[info + addinrt::HostInfoView::kVersionChar] = '2';
  evil[info] = 4;  // " Kur", then "vex ver. 5.3" would not line up
  struct Case {
    std::string bytes;
    const char* says;
  } cases[] = {
      {good.substr(0, 1000), "1000 bytes"},
      {good + "x", "65537 bytes"},
      {good + std::string(100000, 'x'), "165536 bytes"},
      {"", "0 bytes"},
      {noSignature, "signature"},
      {evil, "signature"},
      {otherVersion, "another host version (hostInfo holds version \"ver. 5.2\" and version character \"1\""},
      {otherChar, "version character \"2\"; the add-ins link only to \"ver. 5.3\" and \"1\")"},
  };
  for (const Case& c : cases) {
    fs::path p = dir_ / "state";
    Write(p, c.bytes);
    util::Result<StateImage> load = LoadStateFile(p);
    EXPECT_FALSE(load.ok());
    EXPECT_NE(load.error().find(c.says), std::string::npos) << load.error();
    EXPECT_EQ(Read(p), c.bytes);
    // Nor is such an image saved.
    if (c.bytes.size() == kStateSize) {
      const std::vector<uint8_t> bad(c.bytes.begin(), c.bytes.end());
      EXPECT_FALSE(SaveStateFile(p, bad).ok());
      EXPECT_EQ(Read(p), c.bytes);
    }
  }
  fs::create_directories(dir_ / "folder");
  EXPECT_FALSE(LoadStateFile(dir_ / "folder").ok());
}

TEST_F(StateFileTest, AReadOnlyStateOrFolderIsToldBeforeAnySave) {
  const fs::path p = dir_ / "state";
  EXPECT_TRUE(CheckStateWritable(p).ok()) << "a new state in a writable folder";
  ASSERT_TRUE(SaveStateFile(p, FreshImage()).ok());
  EXPECT_TRUE(CheckStateWritable(p).ok());
  fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_NE(CheckStateWritable(p).message().find("is read-only"), std::string::npos);
  fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_NE(CheckStateWritable(p).message().find("in a read-only folder"), std::string::npos);
  EXPECT_NE(CheckStateWritable(dir_ / "new").message().find("in a read-only folder"), std::string::npos);
  fs::permissions(dir_, fs::perms::owner_all);
}

TEST_F(StateFileTest, ALinkLeadsToTheFileItNames) {
  fs::create_directories(dir_ / "real");
  Write(dir_ / "real" / "state", "x");
  fs::create_symlink("real/state", dir_ / "rel");
  fs::create_symlink(dir_ / "rel", dir_ / "twice");
  fs::create_symlink("../real/none", dir_ / "real" / "dangling");
  fs::create_symlink("loop2", dir_ / "loop1");
  fs::create_symlink("loop1", dir_ / "loop2");
  struct Case {
    fs::path given, resolved;
  } cases[] = {
      {dir_ / "real" / "state", dir_ / "real" / "state"},
      {dir_ / "missing", dir_ / "missing"},
      {dir_ / "rel", dir_ / "real" / "state"},
      {dir_ / "twice", dir_ / "real" / "state"},
      {dir_ / "real" / "dangling", dir_ / "real" / "none"},  // made there by the save
  };
  for (const Case& c : cases) {
    util::Result<fs::path> r = ResolveStatePath(c.given);
    ASSERT_TRUE(r.ok()) << c.given << ": " << r.error();
    EXPECT_EQ(fs::weakly_canonical(*r), fs::weakly_canonical(c.resolved)) << c.given;
  }
  util::Result<fs::path> loop = ResolveStatePath(dir_ / "loop1");
  ASSERT_FALSE(loop.ok());
  EXPECT_NE(loop.error().find("too many symbolic links"), std::string::npos) << loop.error();
}

TEST_F(StateFileTest, SaveIntoAMissingFolderFails) {
  EXPECT_FALSE(SaveStateFile(dir_ / "no" / "state", FreshImage()).ok());
  EXPECT_FALSE(fs::exists(dir_ / "no"));
}

}  // namespace
}  // namespace state
