// The key scripts of docs/addins.md, pasted as a reader pastes them: each
// works in the demo's folder, the second time as the first.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/kxhost/tests/kxhost_test_support.h"

namespace {

namespace fs = std::filesystem;
using kxtest::KxhostFolder;
using kxtest::KxResult;

// The command lines of the page's code blocks that begin "kxhost ... ".
std::vector<std::string> DocumentedCommands() {
  std::istringstream page(kxtest::ReadFile(fs::path(KX_SOURCE_DIR) / "docs" / "addins.md"));
  std::vector<std::string> commands;
  for (std::string line; std::getline(page, line);) {
    if (line.rfind("kxhost ... ", 0) != 0) continue;
    std::string args = line.substr(11);
    if (const size_t comment = args.find("    #"); comment != std::string::npos) args.resize(comment);
    commands.push_back(args);
  }
  return commands;
}

TEST(DocsScriptsTest, EveryAddInScriptOfTheEnglishPageWorksEachTimeItIsRun) {
  KxhostFolder folder("docs");
  const KxResult demo = kxtest::Sh("cd " + kxtest::ShellQuoted(folder.dir().string()) + " && " +
                                   kxtest::ShellQuoted(KX_BINARY_DIR "/kxhost") + " demo </dev/null");
  ASSERT_EQ(demo.status, 0) << demo.out;
  const std::vector<std::string> commands = DocumentedCommands();
  ASSERT_GE(commands.size(), 8u);
  const std::string kxhost = "cd " + kxtest::ShellQuoted(folder.dir().string()) + " && " +
                             kxtest::ShellQuoted(KX_BINARY_DIR "/kxhost") +
                             " --drive A=kx-demo --state kx-demo/KURVEX.STA ";
  for (int round = 1; round <= 2; ++round) {
    for (const std::string& args : commands) {
      const KxResult r = kxtest::Sh(kxhost + args);
      EXPECT_TRUE(r.status == 0 || r.status == 255) << "round " << round << ": " << args << "\n" << r.out;
    }
  }
}

// The README's opening lines, in a shell whose home holds data/line.dat.
TEST(DocsScriptsTest, TheReadmesOwnDataLinesRunAsWritten) {
  const std::string readme = kxtest::ReadFile(fs::path(KX_SOURCE_DIR) / "README.md");
  const size_t section = readme.find("## Your own data");
  ASSERT_NE(section, std::string::npos);
  const size_t from = readme.find("```\n", section) + 4, to = readme.find("```", from);
  const std::string lines = readme.substr(from, to - from);
  ASSERT_NE(lines.find("kxhost --state my.sta add ~/data/line.dat"), std::string::npos) << lines;

  KxhostFolder home("readme");
  fs::create_directories(home.dir() / "data");
  std::ofstream(home.dir() / "data" / "line.dat") << "0 1\n1 3.1\n2 4.9\n3 7\n";
  std::ofstream(home.dir() / "lines.sh") << "set -e\n" << lines;
  const KxResult r = kxtest::Sh("env HOME=" + kxtest::ShellQuoted(home.dir().string()) +
                                " PATH=" + kxtest::ShellQuoted(std::string(KX_BINARY_DIR) + ":/usr/bin:/bin") + " sh " +
                                kxtest::ShellQuoted((home.dir() / "lines.sh").string()));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("entry 1: A:\\DATA\\LINE.DAT\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("fit 1 poly1: fitKind 1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("saved A:\\WORK.PRM"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(home.dir() / "g.svg"));
  EXPECT_TRUE(fs::exists(home.dir() / "WORK.PRM"));
}

}  // namespace
