// The key scripts of docs/addins.md, pasted as a reader pastes them: each
// works in the demo's folder, the second time as the first.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "apps/kxhost/kxhost_test_support.h"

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
  const KxResult demo = kxtest::Sh("cd " + KxhostFolder::Quoted(folder.dir().string()) + " && " +
                                   KxhostFolder::Quoted(KX_BINARY_DIR "/kxhost") + " demo </dev/null");
  ASSERT_EQ(demo.status, 0) << demo.out;
  const std::vector<std::string> commands = DocumentedCommands();
  ASSERT_GE(commands.size(), 8u);
  const std::string kxhost = "cd " + KxhostFolder::Quoted(folder.dir().string()) + " && " +
                             KxhostFolder::Quoted(KX_BINARY_DIR "/kxhost") +
                             " --drive A=kx-demo --state kx-demo/KURVEX.STA ";
  for (int round = 1; round <= 2; ++round) {
    for (const std::string& args : commands) {
      const KxResult r = kxtest::Sh(kxhost + args);
      EXPECT_TRUE(r.status == 0 || r.status == 255) << "round " << round << ": " << args << "\n" << r.out;
    }
  }
}

}  // namespace
