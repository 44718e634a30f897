// The state file under real processes: many kxhost on one state, kxhost
// signalled or killed while it saves, a state reached through links.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "apps/kxhost/tests/kxhost_test_support.h"
#include "util/safe_file.h"

namespace {

namespace fs = std::filesystem;
using kxtest::KxhostFolder;
using kxtest::KxResult;

// kxhost on `state`, started and not waited for; its output goes to `out`.
pid_t Start(const fs::path& state, const std::vector<std::string>& args, const fs::path& out) {
  std::vector<std::string> all = {KX_KXHOST, "--state", state.string()};
  all.insert(all.end(), args.begin(), args.end());
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(KX_KXHOST, argv.data());
    ::_exit(127);
  }
  return pid;
}

// Waits for `pid` to end (or, with WUNTRACED, to stop): its wait status.
int WaitFor(pid_t pid, int options = 0) {
  int status = 0;
  while (::waitpid(pid, &status, options) < 0 && errno == EINTR) {
  }
  return status;
}

// The names in `dir`, hidden ones too, but for the tests' output files.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    if (e.path().extension() != ".out") names.insert(e.path().filename().string());
  }
  return names;
}

nlohmann::json Dump(const KxhostFolder& folder, const std::string& stateName = "state.bin") {
  KxResult r = folder.Run({"dump"}, stateName);
  EXPECT_EQ(r.status, 0) << r.out;
  return nlohmann::json::parse(r.out, nullptr, false);
}

TEST(StateFileKxhostTest, EveryChangeOfFiftyConcurrentSetsSurvives) {
  KxhostFolder folder("concurrent");
  folder.CreateState();
  std::vector<std::string> fields;
  for (int i = 1; i <= 20; ++i) fields.push_back("legendStringTable[" + std::to_string(i) + "].stringText");
  for (int i = 1; i <= 20; ++i) fields.push_back("dataFileTable.entries[" + std::to_string(i) + "].legend");
  for (int i = 0; i < 10; ++i) fields.push_back("fitResult.coefficients[" + std::to_string(i) + "]");
  std::vector<pid_t> pids;
  for (size_t i = 0; i < fields.size(); ++i) {
    // Generous: the test waits for the others, never for the clock.
    pids.push_back(Start(folder.state(), {"--wait", "600", "set", fields[i] + "=" + std::to_string(i + 1)},
                         folder.dir() / (std::to_string(i) + ".out")));
  }
  for (size_t i = 0; i < pids.size(); ++i) {
    const int status = WaitFor(pids[i]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << fields[i] << ": " << kxtest::ReadFile(folder.dir() / (std::to_string(i) + ".out"));
  }
  const nlohmann::json dump = Dump(folder);
  for (int i = 1; i <= 20; ++i) {
    EXPECT_EQ(dump["legendStringTable"][i]["stringText"], std::to_string(i));
    EXPECT_EQ(dump["dataFileTable"]["entries"][i]["legend"], std::to_string(20 + i));
  }
  for (int i = 0; i < 10; ++i) EXPECT_EQ(dump["fitResult"]["coefficients"][i], 41 + i);
  EXPECT_EQ(Names(folder.dir()).count(".state.bin.lock"), 0u);
}

// A kxhost stopped in the middle of its save, holding the state.
class StoppedInSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.CreateState();
    Hold();
  }
  void Hold() {
    holder_ = Start(folder_.state(), {"--fault", "state-save=stop", "set", "fitResult.fitKind=3"},
                    folder_.dir() / "holder.out");
    const int status = WaitFor(holder_, WUNTRACED);
    ASSERT_TRUE(WIFSTOPPED(status)) << kxtest::ReadFile(folder_.dir() / "holder.out");
    before_ = folder_.StateBytes();
  }
  void TearDown() override {
    if (holder_ > 0) {
      ::kill(holder_, SIGKILL);
      WaitFor(holder_);
    }
  }
  // Lets the holder go on; its wait status.
  int Resume() {
    ::kill(holder_, SIGCONT);
    const int status = WaitFor(holder_);
    holder_ = 0;
    return status;
  }
  // The holder's work file beside the state.
  std::string TempName() const {
    for (const std::string& name : Names(folder_.dir())) {
      if (util::WorkFileOwner(folder_.state(), name) == holder_) return name;
    }
    return "(none)";
  }

  KxhostFolder folder_{"stopped"};
  pid_t holder_ = 0;
  std::vector<uint8_t> before_;
};

TEST_F(StoppedInSaveTest, AnotherKxhostWaitsForTheHolderOrGivesUpNamingIt) {
  EXPECT_EQ(Names(folder_.dir()), (std::set<std::string>{"state.bin", ".state.bin.lock", TempName()}));
  const KxResult refused = folder_.Run({"--wait", "0", "set", "fitResult.coefficients[0]=7"});
  EXPECT_EQ(refused.status, 125);
  EXPECT_EQ(refused.out, "kxhost: state file \"" + folder_.state().string() + "\" is held by process " +
                             std::to_string(holder_) + " (waited 0 s)\n");

  const pid_t waiter =
      Start(folder_.state(), {"--wait", "600", "set", "fitResult.coefficients[1]=8"}, folder_.dir() / "waiter.out");
  EXPECT_EQ(::waitpid(waiter, nullptr, WNOHANG), 0) << "it waits while the state is held";
  const int holder = Resume();
  EXPECT_TRUE(WIFEXITED(holder) && WEXITSTATUS(holder) == 0);
  const int status = WaitFor(waiter);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << kxtest::ReadFile(folder_.dir() / "waiter.out");
  const nlohmann::json dump = Dump(folder_);
  EXPECT_EQ(dump["fitResult"]["fitKind"], 3);
  EXPECT_EQ(dump["fitResult"]["coefficients"][0], 0);
  EXPECT_EQ(dump["fitResult"]["coefficients"][1], 8);
}

TEST_F(StoppedInSaveTest, HangUpTermAndInterruptWaitUntilTheSaveIsDone) {
  for (int sig : {SIGHUP, SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    if (holder_ == 0) Hold();
    ::kill(holder_, sig);
    const int status = Resume();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(Dump(folder_)["fitResult"]["fitKind"], 3);
    EXPECT_EQ(Names(folder_.dir()), std::set<std::string>{"state.bin"});
    ASSERT_EQ(folder_.Run({"set", "fitResult.fitKind=-1"}).status, 0);
  }
}

TEST_F(StoppedInSaveTest, TheTempFileOfAKilledSaveGoesWithTheNextRun) {
  const std::string temp = TempName();
  ::kill(holder_, SIGKILL);
  WaitFor(holder_);
  holder_ = 0;
  EXPECT_EQ(folder_.StateBytes(), before_);
  EXPECT_TRUE(Names(folder_.dir()).count(temp)) << "the save was cut off";
  // A dump only reads; the next life that may change the state cleans up.
  const KxResult dump = folder_.Run({"dump"});
  EXPECT_EQ(dump.status, 0) << dump.out;
  EXPECT_TRUE(Names(folder_.dir()).count(temp));
  const KxResult r = folder_.Run({"set", "fitResult.fitKind=-1"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Names(folder_.dir()), std::set<std::string>{"state.bin"});
  EXPECT_EQ(folder_.StateBytes(), before_) << "nothing changed, nothing saved";
}

TEST(StateFileKxhostTest, AStateReachedThroughALinkIsSavedWhereTheLinkLeads) {
  KxhostFolder folder("links");
  const fs::path real = folder.dir() / "real";
  fs::create_directories(real);
  fs::create_symlink("real/a.sta", folder.state("rel"));
  fs::create_symlink(real / "b.sta", folder.state("abs"));
  fs::create_symlink("rel", folder.state("twice"));
  fs::create_symlink("real/new.sta", folder.state("dangling"));
  struct Case {
    const char* link;
    const char* target;  // in real/
  } cases[] = {{"rel", "a.sta"}, {"abs", "b.sta"}, {"twice", "a.sta"}, {"dangling", "new.sta"}};
  int value = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const std::string set = "fitResult.coefficients[2]=" + std::to_string(++value);
    const KxResult r = folder.Run({"set", set}, c.link);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::is_symlink(folder.state(c.link)));
    EXPECT_EQ(fs::file_size(real / c.target), 65536u);
    EXPECT_EQ(Dump(folder, std::string("real/") + c.target)["fitResult"]["coefficients"][2], value);
  }
  EXPECT_EQ(Names(real), (std::set<std::string>{"a.sta", "b.sta", "new.sta"}));
  EXPECT_EQ(Names(folder.dir()), (std::set<std::string>{"real", "rel", "abs", "twice", "dangling"}));
}

}  // namespace
