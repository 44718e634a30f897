#include "host/demo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "state/state_file.h"
#include "testing/file_text.h"
#include "testing/temp_folder.h"

namespace host {
namespace {

namespace fs = std::filesystem;

class DemoTest : public ::testing::Test {
 protected:
  kxtest::TempFolder temp_{"demo"};
  const fs::path dir_ = temp_.path();
  const fs::path samples_ = KX_SOURCE_DIR "/samples";
};

TEST_F(DemoTest, EachDemoGetsAFreshFolderAndLeavesTheUsersFilesAlone) {
  fs::create_directory(dir_ / "kx-demo");
  std::ofstream(dir_ / "kx-demo" / "NOISE.DAT") << "mine";
  std::ofstream(dir_ / "kx-demo-2") << "a file of that name";

  util::Result<DemoFolder> made = MakeDemoFolder(samples_, dir_);
  ASSERT_TRUE(made.ok()) << made.error();
  const DemoFolder first = *made;
  EXPECT_EQ(first.dir, dir_ / "kx-demo-3");
  util::Result<DemoFolder> second = MakeDemoFolder(samples_, dir_);
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_EQ(second->dir, dir_ / "kx-demo-4");

  EXPECT_EQ(kxtest::ReadFile(dir_ / "kx-demo" / "NOISE.DAT"), "mine");
  for (const char* name : {"NOISE.DAT", "SAMPLE53.DPM", "SAMPLE53.PRM", "SINE.DAT"}) {
    EXPECT_EQ(fs::file_size(first.dir / name), fs::file_size(samples_ / name)) << name;
  }
  util::Result<state::StateImage> state = state::LoadStateFile(first.state);
  ASSERT_TRUE(state.ok()) << state.error();
  EXPECT_TRUE(state->has_value());

  EXPECT_FALSE(MakeDemoFolder(dir_ / "none", dir_).ok());
}

TEST_F(DemoTest, TourRunsEachStepAndSaysWhatItDid) {
  util::Result<DemoFolder> made = MakeDemoFolder(samples_, dir_);
  ASSERT_TRUE(made.ok()) << made.error();
  const DemoFolder f = *made;
  std::ostringstream out;
  const util::Status toured = RunDemoTour(f, out);
  EXPECT_TRUE(toured.ok()) << toured.message();
  const std::string o = out.str();
  // The noisy 16 Hz sine over one second of 256 samples peaks at line 16.
  EXPECT_NE(o.find("1. FFT of NOISE.DAT (column 2, real, range 1): exit code 0; strongest line 16"), std::string::npos)
      << o;
  EXPECT_NE(o.find("data files 5 (new: A:\\$FFT$.DAT \"実数部\""), std::string::npos) << o;
  EXPECT_NE(o.find("Y= 5.000000E-0001-1.250000E+0000*X+7.500000E-0001*X^2; data files 6"), std::string::npos) << o;
  EXPECT_NE(o.find("legend string 1: Y=5.000000E-1-1.250000X+7.500000E-1X^2@ r=9.876000E-1"), std::string::npos) << o;
  EXPECT_NE(o.find("4. PRMCONV loads SAMPLE53.DPM: exit code 0; COSINE.DAT extracted"), std::string::npos) << o;
  EXPECT_TRUE(fs::exists(f.dir / "$CALC$.DAT"));
}

TEST(StrongestLineTest, SkipsTheConstantTermAndTheMirrorHalf) {
  std::string file = "Creator:FFT.ADI Origin:A:\\X.DAT\r\n";
  const char* lines[] = {"( 9.0, 0.0)", "( 0.1, 0.0)", "( 0.0,-2.0)", "( 1.0, 1.0)",
                         "( 0.0, 0.0)", "( 1.0,-1.0)", "( 0.0, 2.0)", "( 0.1, 0.0)"};
  for (const char* l : lines) file += std::string(l) + "\r\n";
  EXPECT_EQ(StrongestLine(file), 2);
  EXPECT_EQ(StrongestLine("Creator:FFT.ADI Origin:\r\n"), -1);
}

}  // namespace
}  // namespace host
