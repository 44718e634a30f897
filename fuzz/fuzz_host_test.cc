#include "fuzz/fuzz_host.h"

#include <gtest/gtest.h>

#include <vector>

namespace fuzz {
namespace {

TEST(FuzzHostTest, ChangedOutsideSeesEveryByteButTheAllowedOnes) {
  const Ranges allowed{{40, 50}, {10, 20}, {15, 30}};  // unsorted, overlapping
  struct Case {
    size_t changed;
    const char* finding;  // "" when allowed
  } cases[] = {{0, "host byte 0000h changed (00 -> 01)"}, {9, "host byte 0009h changed (00 -> 01)"},
               {10, ""}, {29, ""}, {30, "host byte 001Eh changed (00 -> 01)"},
               {39, "host byte 0027h changed (00 -> 01)"}, {40, ""}, {49, ""},
               {50, "host byte 0032h changed (00 -> 01)"}, {63, "host byte 003Fh changed (00 -> 01)"}};
  const std::vector<uint8_t> before(64, 0);
  for (const Case& c : cases) {
    std::vector<uint8_t> after = before;
    after[c.changed] = 1;
    EXPECT_EQ(ChangedOutside(before, after, allowed).message(), c.finding) << c.changed;
  }
}

}  // namespace
}  // namespace fuzz
