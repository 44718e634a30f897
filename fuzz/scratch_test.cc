#include "fuzz/scratch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fuzz {
namespace {

void Overwrite(const std::filesystem::path& path, const std::string& bytes) {
  std::fstream(path, std::ios::in | std::ios::out | std::ios::binary) << bytes;
}

TEST(ScratchTest, LookSeesEveryChangeOfAFileItKeptUnread) {
  Scratch& scratch = Scratch::Get();
  scratch.Put({{"A.DAT", "one"}, {"S/", ""}, {"S/B.DAT", "two"}});
  // Unchanged for two seconds: the next looks keep what they read.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  EXPECT_EQ(scratch.Look(), (Files{{"A.DAT", "one"}, {"S/", ""}, {"S/B.DAT", "two"}}));
  EXPECT_EQ(scratch.Look(), (Files{{"A.DAT", "one"}, {"S/", ""}, {"S/B.DAT", "two"}}));
  // Changed behind its back, in place and at the same size.
  Overwrite(scratch.root() / "A.DAT", "ONE");
  Overwrite(scratch.root() / "S" / "B.DAT", "TWO");
  EXPECT_EQ(scratch.Look(), (Files{{"A.DAT", "ONE"}, {"S/", ""}, {"S/B.DAT", "TWO"}}));
  std::filesystem::remove(scratch.root() / "S" / "B.DAT");
  std::ofstream(scratch.root() / "C.DAT") << "three";
  EXPECT_EQ(scratch.Look(), (Files{{"A.DAT", "ONE"}, {"C.DAT", "three"}, {"S/", ""}}));
  scratch.Put({});
  EXPECT_TRUE(scratch.Look().empty());
}

}  // namespace
}  // namespace fuzz
