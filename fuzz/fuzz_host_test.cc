#include "fuzz/fuzz_host.h"

#include <gtest/gtest.h>

#include <vector>

#include "addinrt/runtime.h"

namespace fuzz {
namespace {

TEST(FuzzHostTest, ChangedOutsideSeesEveryByteButTheAllowedOnes) {
  const Ranges allowed{{40, 50}, {10, 20}, {15, 30}};  // unsorted, overlapping
  struct Case {
    size_t changed;
    const char* finding;  // "" when allowed
  } cases[] = {
      {0, "host byte 0000h changed (00 -> 01)"},  {9, "host byte 0009h changed (00 -> 01)"},  {10, ""}, {29, ""},
      {30, "host byte 001Eh changed (00 -> 01)"}, {39, "host byte 0027h changed (00 -> 01)"}, {40, ""}, {49, ""},
      {50, "host byte 0032h changed (00 -> 01)"}, {63, "host byte 003Fh changed (00 -> 01)"}};
  const std::vector<uint8_t> before(64, 0);
  for (const Case& c : cases) {
    std::vector<uint8_t> after = before;
    after[c.changed] = 1;
    EXPECT_EQ(ChangedOutside(before, after, allowed).message(), c.finding) << c.changed;
  }
}

TEST(FuzzHostTest, AScreenLeftChangedIsAFinding) {
  FuzzHost& host = FuzzHost::Fresh();
  EXPECT_TRUE(host.RunAddIn([](addinrt::Runtime&) {}).ok());
  const pc98::ScreenGeometry& g = host.machine().screen();
  const util::Status left = host.RunAddIn([&](addinrt::Runtime& rt) { rt.memory().SetWord(g.AttrCell(3, 2), 0x00E1); });
  EXPECT_EQ(left.message().rfind("the screen was not restored: the attribute of line 2 column 3", 0), 0u)
      << left.message();
}

}  // namespace
}  // namespace fuzz
