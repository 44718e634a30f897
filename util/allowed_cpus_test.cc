#include "util/allowed_cpus.h"

#include <gtest/gtest.h>

namespace util {
namespace {

TEST(AllowedCpusTest, TheAffinityThenTheQuotaRounded) {
  const struct {
    int affinity, hardware;
    const char* cpuMax;
    int want;
  } cases[] = {
      {4, 16, nullptr, 4},                                        // taskset -c 0-3
      {0, 8, nullptr, 8},                                         // no affinity to be had: the machine's
      {0, 0, nullptr, 1},           {15, 16, "max 100000", 15},   // no quota
      {15, 16, "150000 100000", 2},                               // 1.5 CPUs' time
      {15, 16, "200000 100000", 2}, {2, 16, "800000 100000", 2},  // the tighter of the two
      {15, 16, "1000 100000", 1},   {15, 16, "x 100000", 15},     // what cannot be read limits nothing
      {15, 16, "150000 0", 15},     {15, 16, "", 15},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AllowedCpusOf(c.affinity, c.hardware, c.cpuMax), c.want) << (c.cpuMax ? c.cpuMax : "none");
  }
  EXPECT_GE(AllowedCpus(), 1);
}

}  // namespace
}  // namespace util
