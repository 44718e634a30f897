// FFT driven through kxhost as a user drives it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

namespace fft {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class KxhostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kxhost_ = fs::path(KX_BINARY_DIR) / "kxhost";
    ASSERT_TRUE(fs::exists(kxhost_)) << kxhost_ << " (build the kxhost target)";
    dir_ = fs::temp_directory_path() / ("kx_fft_kxhost_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "drive" / "IN");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs kxhost on drive A and the state file; answers its stdout.
  std::string Kxhost(const std::string& args, int* status = nullptr) {
    const fs::path out = dir_ / "out.txt";
    const std::string cmd = kxhost_.string() + " --state " + (dir_ / "state.bin").string() +
                            " --drive A=" + (dir_ / "drive").string() + " " + args + " >" +
                            out.string() + " 2>&1";
    const int rc = std::system(cmd.c_str());
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return ReadFile(out);
  }

  fs::path kxhost_, dir_;
};

// The text of data-file entry k in a dump.
std::string Entry(const std::string& dump, int k) {
  const size_t at = dump.find("\"index\": " + std::to_string(k) + ",", dump.find("dataFileTable"));
  return dump.substr(at, dump.find("\"index\"", at + 10) - at);
}

TEST_F(KxhostTest, PicksTheFileInTheSelectorAndRegistersTheSpectrum) {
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
  const std::string after =
      Kxhost("run fft --screen --keys-file " + (dir_ / "keys.txt").string(), &status);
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
    EXPECT_NE(e.find(std::string("\"legend\": \"") + legends[k - 1] + "\""), std::string::npos)
        << e;
    EXPECT_NE(e.find("\"xExpression\": \"(%00-1)* 6.25000000000000E-0002\""), std::string::npos)
        << e;
    EXPECT_NE(e.find("\"entrySkipLines\": 1,"), std::string::npos) << e;
  }
  EXPECT_NE(Entry(dump, 3).find("\"yExpression\": \"SQRT(%01^2+%02^2)\""), std::string::npos);
  EXPECT_NE(Entry(dump, 1).find("\"yColumn\": 1,"), std::string::npos);
  EXPECT_NE(Entry(dump, 2).find("\"yColumn\": 2,"), std::string::npos);
}

}  // namespace
}  // namespace fft
