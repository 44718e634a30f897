// FITLEGEND driven through kxhost as a user drives it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/kxhost/tests/kxhost_test_support.h"

namespace fitlegend {
namespace {

namespace fs = std::filesystem;

using kxtest::ReadFile;

class FitLegendKxhostTest : public ::testing::Test {
 protected:
  std::string Kxhost(const std::string& args, int* status = nullptr) {
    const kxtest::KxResult r = folder_.Shell(args);
    if (status) *status = r.status;
    return r.out;
  }

  kxtest::KxhostFolder folder_{"fitlegend"};
  const fs::path dir_ = folder_.dir();
};

TEST_F(FitLegendKxhostTest, PutsTheEquationIntoLegendEntryOne) {
  int status = -1;
  Kxhost(
      "set fitResult.fitKind=0 fitResult.coefficientCount=3 fitResult.coefficients[0]=1 "
      "fitResult.coefficients[1]=-2 fitResult.coefficients[2]=0.5 fitResult.correlation=0.99",
      &status);
  ASSERT_EQ(status, 0);
  std::ofstream(dir_ / "batch.txt") << "screen\n";
  const std::string hostScreen = Kxhost("batch " + (dir_ / "batch.txt").string());

  std::ofstream(dir_ / "keys.txt") << "<CR><SCREEN>x";
  const std::string out = Kxhost("run fitlegend --screen --keys-file " + (dir_ / "keys.txt").string(), &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("│ |Legend|String|1:| に設定されました │"), std::string::npos) << out;
  // What --screen prints last is the host's screen as it was.
  ASSERT_GE(out.size(), hostScreen.size());
  EXPECT_EQ(out.substr(out.size() - hostScreen.size()), hostScreen);

  const std::string dump = Kxhost("dump");
  EXPECT_NE(dump.find("\"stringText\": \"Y=1.000000-2.000000X+5.000000E-1X^2@ r=9.900000E-1\""), std::string::npos);
}

// GRPH with the key of 81h is the special key, which does nothing here;
// with SHIFT or CTRL held too it is the character 81h, here the lead byte
// of a full-width space (8140h) that replaces the field's text.
TEST_F(FitLegendKxhostTest, GrphWithShiftOrCtrlTypesTheCharacter) {
  const struct {
    const char* key;
    const char* legend;
  } cases[] = {
      {"<GRPH-81>", "Y=1.000000 r=0.000000@"},
      {"<S-GRPH-81>", "　"},
      {"<C-GRPH-81>", "　"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(folder_.state());
    int status = -1;
    Kxhost("set fitResult.fitKind=0 fitResult.coefficientCount=1 fitResult.coefficients[0]=1", &status);
    ASSERT_EQ(status, 0);
    // Up to the result's field, the key and 40h, then "設定終了".
    const std::string out =
        Kxhost(std::string("run fitlegend --keys '<UP><CR>") + c.key + "<$40><CR><DOWN><CR><CR>'", &status);
    EXPECT_EQ(status, 0) << c.key << out;
    EXPECT_NE(Kxhost("dump").find(std::string("\"stringText\": \"") + c.legend + "\""), std::string::npos) << c.key;
  }
}

TEST_F(FitLegendKxhostTest, NoFitEndsWithoutOutput) {
  int status = -1;
  Kxhost("set fitResult.fitKind=-1", &status);
  ASSERT_EQ(status, 0);
  const std::string out = Kxhost("run fitlegend", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace fitlegend
