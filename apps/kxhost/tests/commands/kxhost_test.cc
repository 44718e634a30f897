// Drives the kxhost binary as a user does, in a fresh folder per test: the
// tests' build of it, whose HOSTTEST many of these start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "testing/file_text.h"
#include "testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out, err;
};

using kxtest::Lines;
using kxtest::ReadFile;
using kxtest::WriteFile;

class KxhostTest : public ::testing::Test {
 protected:
  // Runs kxhost in the test's folder with `input` on standard input.
  Result Kx(std::vector<std::string> args, const std::string& input = "") {
    WriteFile(dir_ / ".in", input);
    pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(dir_.c_str()) != 0) ::_exit(126);
      int in = ::open(".in", O_RDONLY);
      int out = ::open(".out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = ::open(".err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(err, 2);
      std::vector<char*> argv{const_cast<char*>(KX_KXHOST_HOSTTEST)};
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(KX_KXHOST_HOSTTEST, argv.data());
      ::_exit(127);
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    Result r;
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    r.out = ReadFile(dir_ / ".out");
    r.err = ReadFile(dir_ / ".err");
    return r;
  }

  kxtest::TempFolder temp_{"kxhost"};
  const fs::path dir_ = temp_.path();
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(KxhostTest, FreshStateDumpsTheDefaultsAndRoundTrips) {
  Result r = Kx({"--state", "s", "dump"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  for (const char* part :
       {"\"hostInfo\": {", "\"signature\": \" Kurvex \"", "\"version\": \"ver. 5.3\"", "\"versionChar\": \"1\"",
        "\"workDirectory\": \"A:\\\\\"", "\"fitKind\": -1", "\"hostServiceSlot\": \"", "\"keyTable\": {",
        "\"colorTable\": {", "\"dataFileTable\": {", "\"legendStringTable\": [", "\"hostBlock2\": {",
        "\"hostTable8\": {", "\"hostTable15\": {"}) {
    EXPECT_TRUE(Has(r.out, part)) << part;
  }
  // A dump only reads: a state that is not there is not made.
  EXPECT_FALSE(fs::exists(dir_ / "s"));
  ASSERT_EQ(Kx({"--state", "s", "set", "fitResult.fitKind=-1"}).status, 0);
  ASSERT_EQ(fs::file_size(dir_ / "s"), 65536u);
  std::string saved = ReadFile(dir_ / "s");
  Result again = Kx({"--state", "s", "dump"});
  EXPECT_EQ(again.out, r.out);
  EXPECT_EQ(ReadFile(dir_ / "s"), saved);
}

TEST_F(KxhostTest, SetValuesShowInTheNextDump) {
  Result set = Kx({"--state", "s", "set", "fitResult.fitKind=0", "fitResult.coefficients[1]=-2.5",
                   "legendStringTable[3].stringText=フィット"});
  ASSERT_EQ(set.status, 0) << set.err;
  Result r = Kx({"--state", "s", "dump"});
  EXPECT_TRUE(Has(r.out, "\"fitKind\": 0,")) << r.out.substr(0, 200);
  const nlohmann::json dump = nlohmann::json::parse(r.out);
  EXPECT_EQ(dump["fitResult"]["coefficients"][0], 0);
  EXPECT_EQ(dump["fitResult"]["coefficients"][1], -2.5);
  EXPECT_TRUE(Has(r.out, "\"stringText\": \"フィット\""));
}

TEST_F(KxhostTest, VersionAndHelpListWhatAUserCanType) {
  Result version = Kx({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string(KX_VERSION) + "\n");
  struct Case {
    std::vector<std::string> args;
    std::vector<const char*> lists;
  } cases[] = {
      {{"--help"},
       {"--state FILE", "--wait SECONDS", "--drive X=DIR", "--hires", "--fault", "run", "batch", "dump", "set", "plot",
        "fit", "demo"}},
      {{"run", "--help"}, {"NAME", "--keys SCRIPT", "--keys-file FILE", "--screen", "--attrs"}},
      {{"plot", "--help"}, {"--out FILE", "--text"}},
      {{"fit", "--help"}, {"ENTRY", "MODEL", "poly1"}},
  };
  for (const Case& c : cases) {
    Result r = Kx(c.args);
    EXPECT_EQ(r.status, 0) << c.args[0];
    for (const char* item : c.lists) EXPECT_TRUE(Has(r.out, item)) << c.args[0] << ": " << item;
  }
}

TEST_F(KxhostTest, BadInputGivesOneLineAndStatus125) {
  WriteFile(dir_ / "short", std::string(1000, '\0'));
  ASSERT_EQ(Kx({"--state", "s", "dump"}).status, 0);
  const std::string state = ReadFile(dir_ / "s");
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--bogus", "dump"}, "unknown option \"--bogus\""},
      {{"frobnicate"}, "unknown command \"frobnicate\""},
      {{"--drive", "B=" + (dir_ / "nowhere").string(), "dump"}, "no such folder"},
      {{"--drive", "B"}, "X=DIR"},
      {{"--state"}, "--state needs a value"},
      {{"--state", "s", "--wait", "-1", "dump"}, "--wait -1: a number of seconds"},
      {{"--state", "s", "--wait", "soon", "dump"}, "--wait soon: a number of seconds"},
      {{"--cwd", "Q:\\", "dump"}, "no such drive"},
      {{"--cwd", "A:\\NOWHERE", "dump"}, "no such directory"},
      {{"--state", "short", "dump"}, "1000 bytes"},
      {{"run", "nosuch"}, "unknown add-in \"nosuch\""},
      {{"run", "hosttest", "--keys", "ab<BAD>"}, "position 3"},
      {{"run", "hosttest", "--keys", "x", "--keys-file", "k"}, "not both"},
      {{"run", "hosttest", "--keys-file", "missing"}, "cannot read"},
      {{"run", "hosttest"}, "input script exhausted"},
      {{"--state", "s", "set", "keyTable.moveUp=300"}, "keyTable.moveUp"},
      {{"--state", "s", "set", "hostInfo.prmTag=much too long"}, "hostInfo.prmTag"},
      {{"set"}, "set needs PATH=VALUE"},
      {{"dump", "more"}, "dump takes no arguments"},
      {{"batch", "missing"}, "cannot read the batch file"},
      {{"demo", "more"}, "demo takes no arguments"},
      {{"fit", "1", "poly1", "more"}, "fit: unexpected \"more\""},
      {{"run", "hosttest", "--state", "s"}, "run: unknown option \"--state\""},
      {{"plot", "--out"}, "plot: --out needs a value"},
      {{"--state", "s", "demo"}, "--state and --drive do not apply"},
      {{}, "the interactive host needs a terminal"},
  };
  for (const Case& c : cases) {
    Result r = Kx(c.args);
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    EXPECT_EQ(r.status, 125) << shown << r.err;
    EXPECT_TRUE(Has(r.err, c.says)) << shown << ": " << r.err;
    EXPECT_EQ(r.err.rfind("kxhost: ", 0), 0u) << shown << r.err;
    EXPECT_EQ(Lines(r.err).size(), 1u) << shown << r.err;
  }
  EXPECT_EQ(ReadFile(dir_ / "short"), std::string(1000, '\0'));
  EXPECT_EQ(ReadFile(dir_ / "s"), state);
}

TEST_F(KxhostTest, RunAnswersTheProgramsExitCodeAndScreen) {
  Result r = Kx({"run", "HostTest", "--keys", "exit 3<CR>", "--screen"});
  EXPECT_EQ(r.status, 3) << r.err;
  std::vector<std::string> rows = Lines(r.out);
  ASSERT_EQ(rows.size(), 25u) << r.out;
  EXPECT_EQ(rows[24].rfind("HOSTTEST", 0), 0u);
  EXPECT_TRUE(Has(rows[0], "Kurvex"));

  Result attrs = Kx({"run", "hosttest", "--keys", "<CR>", "--attrs"});
  rows = Lines(attrs.out);
  ASSERT_EQ(rows.size(), 50u);
  EXPECT_EQ(rows[25].size(), 160u);
  EXPECT_EQ(rows[25].find_first_not_of("0123456789abcdefABCDEF"), std::string::npos) << rows[25];

  // <SCREEN> prints the screen while the program runs.
  Result mid = Kx({"run", "hosttest", "--keys", "<SCREEN><CR>"});
  EXPECT_EQ(Lines(mid.out).size(), 25u);
}

TEST_F(KxhostTest, ExhaustedScriptPrintsTheScreenFirst) {
  Result r = Kx({"--state", "s", "run", "hosttest", "--keys", "ab", "--screen"});
  EXPECT_EQ(r.status, 125);
  EXPECT_EQ(Lines(r.out).size(), 25u);
  EXPECT_TRUE(Has(r.err, "input script exhausted while HOSTTEST waits for input")) << r.err;
  // The host ended its life: the state holds what the program wrote.
  EXPECT_TRUE(Has(Kx({"--state", "s", "dump"}).out, "\"stringText\": \"HOSTTEST saw 0\""));
}

TEST_F(KxhostTest, BatchRunsShareOneHostLifeAndExitCallsTheHook) {
  Result r = Kx({"--state", "s", "batch", "-"},
                "run hosttest <CR>\n"
                "run hosttest resident<CR>\n"
                "dump\n"
                "exit\n"
                "run hosttest exit 9<CR>\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> rows = Lines(r.out);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], "HOSTTEST exit 0");
  EXPECT_EQ(rows[1], "HOSTTEST exit 0");
  EXPECT_EQ(rows[2], "{");
  EXPECT_TRUE(Has(r.out, "\"stringText\": \"HOSTTEST saw 1\""));  // the second saw the first's entry
  EXPECT_FALSE(Has(r.out, "exit 9"));
  // The resident program's exit hook ran as the host ended.
  Result after = Kx({"--state", "s", "dump"});
  EXPECT_TRUE(Has(after.out, "\"stringText\": \"HOSTTEST exit hook\""));
  EXPECT_TRUE(Has(after.out, "\"count\": 2,"));
}

TEST_F(KxhostTest, OptionsReachTheHostAndTheMachine) {
  fs::create_directories(dir_ / "data" / "OUT");
  WriteFile(dir_ / "b.txt", "run hosttest --screen <CR>\ndump\n");
  Result r = Kx({"--hires", "--drive", "B=" + (dir_ / "data").string(), "--cwd", "B:\\", "--work-dir", "B:\\OUT",
                 "batch", "b.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> rows = Lines(r.out);
  ASSERT_GT(rows.size(), 32u);
  EXPECT_EQ(rows[30].rfind("HOSTTEST", 0), 0u) << rows[30];
  EXPECT_EQ(rows[31], "HOSTTEST exit 0");
  EXPECT_TRUE(Has(r.out, "\"hiRes\": 1,"));
  EXPECT_TRUE(Has(r.out, "\"textMode\": 3,"));
  EXPECT_TRUE(Has(r.out, "\"workDirectory\": \"B:\\\\OUT\\\\\""));
  EXPECT_TRUE(Has(r.out, "\"path\": \"B:\\\\OUT\\\\HOSTTEST.DAT\""));

  // A mouse move in the script reaches the driver: the centre of cell (10, 5).
  Result mouse = Kx({"batch", "-"}, "run hosttest <MOVE 10 5>mouse<CR>\ndump\n");
  EXPECT_TRUE(Has(mouse.out, "\"stringText\": \"mouse 76 72 0\"")) << mouse.err;
  Result none = Kx({"--no-mouse-driver", "batch", "-"}, "run hosttest <MOVE 10 5>mouse<CR>\ndump\n");
  EXPECT_TRUE(Has(none.out, "\"stringText\": \"mouse 0 0 0\"")) << none.err;
}

}  // namespace
