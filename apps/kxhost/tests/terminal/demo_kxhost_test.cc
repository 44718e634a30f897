// kxhost demo without a terminal, as in CI.

#include <gtest/gtest.h>

#include <filesystem>

#include "apps/kxhost/tests/kxhost_test_support.h"

namespace {

namespace fs = std::filesystem;

kxtest::KxResult DemoIn(const fs::path& dir) {
  return kxtest::Sh("cd " + kxtest::ShellQuoted(dir.string()) + " && " + kxtest::ShellQuoted(KX_KXHOST) +
                    " demo </dev/null");
}

TEST(KxhostDemoTest, WithoutATerminalTheTourRunsInAFreshFolderEachTime) {
  kxtest::KxhostFolder folder("demo");
  kxtest::KxResult first = DemoIn(folder.dir());
  ASSERT_EQ(first.status, 0) << first.out;
  std::vector<std::string> lines = kxtest::Lines(first.out);
  ASSERT_EQ(lines.size(), 5u) << first.out;
  EXPECT_EQ(lines[0],
            "kxhost demo: no terminal, so a scripted tour; the files are in kx-demo/ "
            "(drive A:), the state in kx-demo/KURVEX.STA");
  const char* steps[] = {"1. FFT", "2. CALC", "3. FITLEGEND", "4. PRMCONV"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i + 1].rfind(steps[i], 0), 0u) << lines[i + 1];
    EXPECT_NE(lines[i + 1].find(": exit code 0; "), std::string::npos) << lines[i + 1];
  }
  EXPECT_TRUE(fs::exists(folder.dir() / "kx-demo" / "$FFT$.DAT"));
  EXPECT_EQ(fs::file_size(folder.dir() / "kx-demo" / "KURVEX.STA"), 65536u);

  kxtest::KxResult second = DemoIn(folder.dir());
  ASSERT_EQ(second.status, 0) << second.out;
  EXPECT_NE(second.out.find("the files are in kx-demo-2/"), std::string::npos) << second.out;
  EXPECT_TRUE(fs::exists(folder.dir() / "kx-demo" / "$CALC$.DAT"));  // the first one is as it was
}

}  // namespace
