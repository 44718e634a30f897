// PRMCONV driven through kxhost as a user drives it, on the demo's samples.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "apps/kxhost/tests/kxhost_test_support.h"

namespace prmconv {
namespace {

namespace fs = std::filesystem;

using kxtest::ReadFile;

class PrmconvKxhostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& f : fs::directory_iterator(fs::path(KX_SOURCE_DIR) / "samples")) {
      fs::copy_file(f.path(), dir_ / "drive" / f.path().filename());
    }
    fs::copy_file(fs::path(KX_SOURCE_DIR) / "prmconv" / "testdata" / "ODD.PRM", dir_ / "drive" / "ODD.PRM");
  }

  std::string Kxhost(const std::string& state, const std::string& args, int* status = nullptr) {
    const kxtest::KxResult r = folder_.Shell(args, state);
    if (status) *status = r.status;
    return r.out;
  }

  kxtest::KxhostFolder folder_{"prmconv", "drive"};
  const fs::path dir_ = folder_.dir();
};

TEST_F(PrmconvKxhostTest, EachSampleLoads) {
  const struct {
    const char* typed;
    const char* dataFile;
  } samples[] = {
      {"SAMPLE50", "A:\\\\SINE.DAT"},
      {"SAMPLE53", "A:\\\\SINE.DAT"},
      {"SAMPLE53.DPM", "A:\\\\COSINE.DAT"},
  };
  for (const auto& s : samples) {
    SCOPED_TRACE(s.typed);
    const std::string state = std::string(s.typed) + ".bin";
    int status = -1;
    const std::string out = Kxhost(state, "run prmconv --keys '" + std::string(s.typed) + "<CR>Y'", &status);
    EXPECT_EQ(status, 0) << out;
    const std::string dump = Kxhost(state, "dump");
    EXPECT_NE(dump.find("\"path\": \"" + std::string(s.dataFile) + "\""), std::string::npos);
    EXPECT_NE(dump.find("y = sin(x)"), std::string::npos);
  }
  const std::string cosine = ReadFile(dir_ / "drive" / "COSINE.DAT");
  EXPECT_EQ(cosine.substr(0, 12), "# X COS(X)\r\n");
}

TEST_F(PrmconvKxhostTest, AFileOfNoKnownVersionChangesNothing) {
  Kxhost("odd.bin", "set fitResult.fitKind=-1");
  const std::string before = ReadFile(dir_ / "odd.bin");
  ASSERT_EQ(before.size(), 65536u);
  int status = -1;
  const std::string out = Kxhost("odd.bin", "run prmconv --keys 'ODD<CR>Y<SCREEN><CR>'", &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Error: Incompatible .PRM/.DPM file(A:\\ODD.PRM)"), std::string::npos) << out;
  EXPECT_EQ(ReadFile(dir_ / "odd.bin"), before);
}

}  // namespace
}  // namespace prmconv
