// FFT driven through kxhost as a user drives it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/kxhost/tests/kxhost_test_support.h"

namespace fft {
namespace {

namespace fs = std::filesystem;

using kxtest::ReadFile;

class FftKxhostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = folder_.dir();
    fs::create_directories(dir_ / "drive" / "IN");
  }

  // Runs kxhost on drive A and the state file; answers its output.
  std::string Kxhost(const std::string& args, int* status = nullptr) {
    const kxtest::KxResult r = folder_.Shell(args);
    if (status) *status = r.status;
    return r.out;
  }

  kxtest::KxhostFolder folder_{"fft", "drive"};
  fs::path dir_;
};

// The text of data-file entry k in a dump.
std::string Entry(const std::string& dump, int k) {
  const size_t at = dump.find("\"index\": " + std::to_string(k) + ",", dump.find("dataFileTable"));
  return dump.substr(at, dump.find("\"index\"", at + 10) - at);
}

TEST_F(FftKxhostTest, PicksTheFileInTheSelectorAndRegistersTheSpectrum) {
  {
    std::ofstream data(dir_ / "drive" / "IN" / "DATA.DAT", std::ios::binary);
    data << "# sixteen ones\r\n";
    for (int i = 0; i < 16; ++i) data << "1.0 0\r\n";
  }
  std::ofstream(dir_ / "batch.txt") << "screen\n";
  const std::string before = Kxhost("batch " + (dir_ / "batch.txt").string());

  // Input file: the editor's "*.*", then IN\ in the selector, then the
  // third entry there (after ..\ and .\). Range 16, then execute.
  std::ofstream(dir_ / "keys.txt") << "<HOME><CR><CR><CR><RIGHT><RIGHT><CR>"
                                      "<DOWN><DOWN><DOWN><DOWN><CR>16<CR>"
                                      "<S-HOME><UP><CR>";
  int status = -1;
  const std::string after = Kxhost("run fft --screen --keys-file " + (dir_ / "keys.txt").string(), &status);
  EXPECT_EQ(status, 0) << after;
  EXPECT_EQ(after, before);

  const std::string out = ReadFile(dir_ / "drive" / "$FFT$.DAT");
  const std::string head = "Creator:FFT.ADI Origin:A:\\IN\\DATA.DAT\r\n";
  ASSERT_EQ(out.substr(0, head.size()), head);
  ASSERT_EQ(out.size(), head.size() + 16 * 52);
  EXPECT_EQ(out.substr(head.size(), 24), "( 4.00000000000000E+0000");
  for (int k = 0; k < 16; ++k) EXPECT_EQ(out.substr(head.size() + k * 52 + 50, 2), "\r\n");

  const std::string dump = Kxhost("dump");
  EXPECT_NE(dump.find("\"count\": 3"), std::string::npos);
  const char* legends[] = {"実数部", "虚数部", "絶対値"};
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const std::string e = Entry(dump, k);
    EXPECT_NE(e.find("\"path\": \"A:\\\\$FFT$.DAT\""), std::string::npos) << e;
    EXPECT_NE(e.find(std::string("\"legend\": \"") + legends[k - 1] + "\""), std::string::npos) << e;
    EXPECT_NE(e.find("\"xExpression\": \"(%00-1)* 6.25000000000000E-0002\""), std::string::npos) << e;
    EXPECT_NE(e.find("\"entrySkipLines\": 1,"), std::string::npos) << e;
  }
  EXPECT_NE(Entry(dump, 3).find("\"yExpression\": \"SQRT(%01^2+%02^2)\""), std::string::npos);
  EXPECT_NE(Entry(dump, 1).find("\"yColumn\": 1,"), std::string::npos);
  EXPECT_NE(Entry(dump, 2).find("\"yColumn\": 2,"), std::string::npos);
}

}  // namespace
}  // namespace fft
