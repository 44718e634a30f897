#include "state/state_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "addinrt/host_area.h"
#include "state/host_segment.h"

namespace state {
namespace {

namespace fs = std::filesystem;

class StateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kx_state_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::vector<uint8_t> FreshImage() {
    pc98::Memory memory;
    HostSegment segment(memory, 0x1000);
    segment.FillDefaults();
    std::vector<uint8_t> image = segment.Image();
    // Bytes all over the segment, the signature left whole.
    for (size_t i = 0; i < image.size(); i += 97) image[i] ^= static_cast<uint8_t>(i | 1);
    return image;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }

  fs::path dir_;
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
  std::string noSignature = good;
  noSignature[addinrt::HostOffset(addinrt::HostPointer::kHostInfo) + 2] = 'k';
  struct Case {
    std::string bytes;
    const char* says;
  } cases[] = {
      {good.substr(0, 1000), "1000 bytes"},
      {good + "x", "65537 bytes"},
      {"", "0 bytes"},
      {noSignature, "signature"},
  };
  for (const Case& c : cases) {
    fs::path p = dir_ / "state";
    Write(p, c.bytes);
    util::Result<StateImage> load = LoadStateFile(p);
    EXPECT_FALSE(load.ok());
    EXPECT_NE(load.error().find(c.says), std::string::npos) << load.error();
    EXPECT_EQ(Read(p), c.bytes);
  }
  fs::create_directories(dir_ / "folder");
  EXPECT_FALSE(LoadStateFile(dir_ / "folder").ok());
}

TEST_F(StateFileTest, SaveIntoAMissingFolderFails) {
  EXPECT_FALSE(SaveStateFile(dir_ / "no" / "state", FreshImage()).ok());
  EXPECT_FALSE(fs::exists(dir_ / "no"));
}

}  // namespace
}  // namespace state
