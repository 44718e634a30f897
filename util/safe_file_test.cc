#include "util/safe_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "testing/file_text.h"
#include "testing/temp_folder.h"

namespace util {
namespace {

namespace fs = std::filesystem;

class SafeFileTest : public ::testing::Test {
 protected:
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
    return names;
  }
  static struct stat Stat(const fs::path& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st;
  }

  kxtest::TempFolder temp_{"safe_file"};
  const fs::path dir_ = temp_.path();
};

TEST_F(SafeFileTest, ANewFileGetsTheUsualModeAndAReplacedOneKeepsItsOwn) {
  const mode_t mask = ::umask(022);
  const fs::path p = dir_ / "P.SVG";
  ASSERT_TRUE(WriteFileSafely(p, "first").ok());
  EXPECT_EQ(kxtest::ReadFile(p), "first");
  EXPECT_EQ(Stat(p).st_mode & 07777, 0644u);
  for (mode_t mode : {0600, 0640, 0664}) {
    ::chmod(p.c_str(), mode);
    const ino_t before = Stat(p).st_ino;
    ASSERT_TRUE(WriteFileSafely(p, std::string(70000, 'x')).ok());
    EXPECT_EQ(kxtest::ReadFile(p), std::string(70000, 'x'));
    EXPECT_EQ(Stat(p).st_mode & 07777, mode);
    EXPECT_NE(Stat(p).st_ino, before) << "a new file renamed over it";
  }
  ASSERT_TRUE(WriteFileSafely(p, "").ok());
  EXPECT_EQ(kxtest::ReadFile(p), "");
  EXPECT_EQ(Names(), std::set<std::string>{"P.SVG"});
  ::umask(mask);
}

TEST_F(SafeFileTest, ALinkAtTheTargetIsReplacedNeverFollowed) {
  kxtest::WriteFile(dir_ / "victim", "mine");
  fs::create_symlink(dir_ / "victim", dir_ / "link");
  fs::create_symlink(dir_ / "made-through-it", dir_ / "dangling");
  for (const char* name : {"link", "dangling"}) {
    ASSERT_TRUE(WriteFileSafely(dir_ / name, "new").ok()) << name;
    EXPECT_FALSE(fs::is_symlink(dir_ / name)) << name;
    EXPECT_EQ(kxtest::ReadFile(dir_ / name), "new") << name;
  }
  EXPECT_EQ(kxtest::ReadFile(dir_ / "victim"), "mine");
  EXPECT_EQ(Names(), (std::set<std::string>{"victim", "link", "dangling"}));
}

TEST_F(SafeFileTest, AFailedWriteLeavesTheTargetAsItWasAndNoWorkFile) {
  const fs::path p = dir_ / "P.SVG";
  kxtest::WriteFile(p, "old");
  fs::create_directories(dir_ / "FOLDER");
  kxtest::WriteFile(dir_ / "RO.SVG", "protected");
  ::chmod((dir_ / "RO.SVG").c_str(), 0444);
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* what;
    fs::path target;
    WriteFaults faults;
    const char* says;
  } cases[] = {
      {"a full disk", p, {[](uint64_t) { return false; }, false}, "No space left on device"},
      {"a folder at the target", dir_ / "FOLDER", {}, "directory"},
      {"a missing folder", dir_ / "NO" / "P.SVG", {}, "No such file or directory"},
      {"a read-only file", dir_ / "RO.SVG", {}, "Permission denied"},
  };
  for (const Case& c : cases) {
    if (root && std::string_view(c.what) == "a read-only file") continue;  // root may write it
    const Status s = WriteFileSafely(c.target, "new bytes", c.faults);
    EXPECT_FALSE(s.ok()) << c.what;
    EXPECT_NE(s.message().find(c.says), std::string::npos) << c.what << ": " << s.message();
  }
  EXPECT_EQ(kxtest::ReadFile(p), "old");
  EXPECT_EQ(kxtest::ReadFile(dir_ / "RO.SVG"), "protected");
  EXPECT_TRUE(fs::is_directory(dir_ / "FOLDER"));
  EXPECT_EQ(Names(), (std::set<std::string>{"P.SVG", "FOLDER", "RO.SVG"}));
}

TEST_F(SafeFileTest, AFileSizeLimitIsAFailureNotAKill) {
  const fs::path p = dir_ / "BIG.SVG";
  kxtest::WriteFile(p, "old");
  const pid_t child = ::fork();
  if (child == 0) {
    struct rlimit limit = {4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const Status s = WriteFileSafely(p, std::string(10000, 'x'));
    ::_exit(!s.ok() && s.message().find("File too large (ulimit -f allows 4096 bytes)") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(kxtest::ReadFile(p), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"BIG.SVG"});
}

TEST_F(SafeFileTest, TwoWritersOfOneTargetNeverTearIt) {
  const fs::path p = dir_ / "OUT.DPM";
  const std::string small(300, 's'), large(300000, 'L');
  kxtest::WriteFile(p, small);
  std::vector<pid_t> writers;
  for (const std::string* bytes : {&small, &large}) {
    const pid_t child = ::fork();
    if (child == 0) {
      bool ok = true;
      for (int i = 0; i < 40; ++i) ok = WriteFileSafely(p, *bytes).ok() && ok;
      ::_exit(ok ? 0 : 1);
    }
    writers.push_back(child);
  }
  int torn = 0, reads = 0;
  for (bool running = true; running;) {
    running = false;
    for (pid_t w : writers) running = running || ::waitpid(w, nullptr, WNOHANG) == 0;
    const std::string seen = kxtest::ReadFile(p);
    ++reads;
    if (seen != small && seen != large) ++torn;
  }
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  const std::string last = kxtest::ReadFile(p);
  EXPECT_TRUE(last == small || last == large);
  EXPECT_EQ(Names(), std::set<std::string>{"OUT.DPM"});
}

TEST_F(SafeFileTest, WorkFilesOfEndedWritersAreRemovedOthersStay) {
  // A process id that is surely free: a child that has ended.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const fs::path target = dir_ / "state";
  const std::string tag = "0123456789abcdef";
  const std::string ended = WorkFilePath(target, child, tag).filename().string();
  EXPECT_EQ(ended, ".state." + std::to_string(child) + "." + tag + ".tmp");
  EXPECT_EQ(WorkFileOwner(target, ended), child);
  const std::set<std::string> gone = {ended, ".state." + std::to_string(child) + ".tmp",  // the older form
                                      WorkFilePath(target, ::getpid(), tag).filename().string()};
  const std::set<std::string> stay = {"state",
                                      WorkFilePath(target, ::getppid(), tag).filename().string(),  // a live writer's
                                      ".state.x.tmp",
                                      ".state.2." + std::to_string(child) + ".tmp",     // of "state.2"
                                      ".state." + std::to_string(child) + ".0123.tmp",  // not a tag
                                      ".other." + std::to_string(child) + ".tmp",
                                      ".state." + std::to_string(child)};
  for (const std::string& name : stay) kxtest::WriteFile(dir_ / name, "t");
  for (const std::string& name : gone) kxtest::WriteFile(dir_ / name, "t");
  RemoveLeftWorkFiles(target);
  EXPECT_EQ(Names(), stay);
}

TEST_F(SafeFileTest, ALongNameStillHasAWorkFile) {
  const fs::path p = dir_ / std::string(250, 'n');
  ASSERT_TRUE(WriteFileSafely(p, "x").ok());
  EXPECT_EQ(kxtest::ReadFile(p), "x");
  EXPECT_GT(WorkFileOwner(p, WorkFilePath(p, 42, "0123456789abcdef").filename().string()), 0);
}

}  // namespace
}  // namespace util
