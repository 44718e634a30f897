#include "state/state_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "state/host_segment.h"
#include "state/state_file.h"
#include "testing/file_text.h"
#include "testing/temp_folder.h"

namespace state {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

class StateLockTest : public ::testing::Test {
 protected:
  static std::string Read(const fs::path& p) { return kxtest::ReadFile(p); }

  kxtest::TempFolder temp_{"lock"};
  const fs::path dir_ = temp_.path();
};

TEST_F(StateLockTest, OneHolderAtATimeAcrossTheSavesRename) {
  const fs::path state_ = dir_ / "state";
  util::Result<StateLock> first = StateLock::Take(state_, milliseconds(0));
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(Read(StateLockPath(state_)), std::to_string(::getpid()));

  // The save puts a new file in the state's place; the lock still holds.
  pc98::Memory memory;
  HostSegment segment(memory, 0x1000);
  segment.FillDefaults();
  ASSERT_TRUE(SaveStateFile(state_, segment.Image()).ok());
  util::Result<StateLock> second = StateLock::Take(state_, milliseconds(30));
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.error(), "state file \"" + state_.string() + "\" is held by process " + std::to_string(::getpid()) +
                                " (waited 0.03 s)");

  // Letting go removes the lock file, and the next one takes a new one.
  first->Release();
  EXPECT_FALSE(fs::exists(StateLockPath(state_)));
  util::Result<StateLock> third = StateLock::Take(state_, milliseconds(0));
  ASSERT_TRUE(third.ok()) << third.error();
  StateLock moved = std::move(third).value();
  EXPECT_TRUE(moved.held());
  EXPECT_FALSE(StateLock::Take(state_, milliseconds(0)).ok());
}

TEST_F(StateLockTest, ALockFileLeftByAKilledHolderIsTakenOver) {
  const fs::path state_ = dir_ / "state";
  std::ofstream(StateLockPath(state_)) << "999999999";
  util::Result<StateLock> lock = StateLock::Take(state_, milliseconds(0));
  ASSERT_TRUE(lock.ok()) << lock.error();
  EXPECT_EQ(Read(StateLockPath(state_)), std::to_string(::getpid()));
}

TEST_F(StateLockTest, ALockNameThatIsNoLockFileOfOursIsRefusedAndLeftAlone) {
  const fs::path state_ = dir_ / "state";
  const fs::path lock = StateLockPath(state_);
  std::ofstream(dir_ / "victim") << "precious";
  struct Case {
    const char* what;
    void (*plant)(const fs::path& lock, const fs::path& victim);
    const char* says;
  } cases[] = {
      {"a link to a file", [](const fs::path& l, const fs::path& v) { fs::create_symlink(v, l); },
       "is a symbolic link"},
      {"a dangling link", [](const fs::path& l, const fs::path& v) { fs::create_symlink(v.string() + ".new", l); },
       "is a symbolic link"},
      {"a second name of a file", [](const fs::path& l, const fs::path& v) { fs::create_hard_link(v, l); },
       "no lock file of kxhost"},
      {"a file of words", [](const fs::path& l, const fs::path&) { std::ofstream(l) << "notes"; },
       "no lock file of kxhost"},
  };
  for (const Case& c : cases) {
    c.plant(lock, dir_ / "victim");
    util::Result<StateLock> taken = StateLock::Take(state_, milliseconds(0));
    ASSERT_FALSE(taken.ok()) << c.what;
    EXPECT_NE(taken.error().find(c.says), std::string::npos) << c.what << ": " << taken.error();
    EXPECT_EQ(Read(dir_ / "victim"), "precious") << c.what;
    EXPECT_FALSE(fs::exists(dir_ / "victim.new")) << c.what;
    EXPECT_TRUE(fs::exists(fs::symlink_status(lock))) << c.what << ": left where it was";
    EXPECT_EQ(StateHolder(state_), std::nullopt) << c.what;
    fs::remove(lock);
  }
}

TEST_F(StateLockTest, AWaiterIsToldOnceWhomItWaitsForAndALookerTakesNothing) {
  const fs::path state_ = dir_ / "state";
  EXPECT_EQ(StateHolder(state_), std::nullopt);
  EXPECT_FALSE(fs::exists(StateLockPath(state_))) << "looking makes no file";
  util::Result<StateLock> first = StateLock::Take(state_, milliseconds(0));
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(StateHolder(state_), ::getpid());
  std::vector<long> told;
  util::Result<StateLock> second =
      StateLock::Take(state_, milliseconds(200), [&](long holder) { told.push_back(holder); });
  EXPECT_FALSE(second.ok());
  EXPECT_EQ(told, std::vector<long>{::getpid()});
  first->Release();
  EXPECT_EQ(StateHolder(state_), std::nullopt);
  // Not told when the lock is there at once.
  told.clear();
  EXPECT_TRUE(StateLock::Take(state_, milliseconds(200), [&](long holder) { told.push_back(holder); }).ok());
  EXPECT_TRUE(told.empty());
}

TEST_F(StateLockTest, AFolderThatCannotHoldTheLockIsAnError) {
  util::Result<StateLock> lock = StateLock::Take(dir_ / "no" / "state", milliseconds(0));
  ASSERT_FALSE(lock.ok());
  EXPECT_NE(lock.error().find("cannot lock the state file"), std::string::npos) << lock.error();
}

}  // namespace
}  // namespace state
