#include "term/idle_wait.h"

#include <gtest/gtest.h>

namespace term {
namespace {

TEST(IdleWait, LongerOnlyAfterAQuietSpellAndShortAgainOnActivity) {
  IdleWait w;
  for (int i = 1; i < IdleWait::kQuietAfter; ++i) ASSERT_EQ(w.Next(false), IdleWait::kBusyMs) << i;
  EXPECT_EQ(w.Next(false), IdleWait::kQuietMs);
  EXPECT_EQ(w.Next(false), IdleWait::kQuietMs);
  EXPECT_EQ(w.Next(true), IdleWait::kBusyMs);
  // The count starts again after activity.
  for (int i = 1; i < IdleWait::kQuietAfter; ++i) ASSERT_EQ(w.Next(false), IdleWait::kBusyMs) << i;
  EXPECT_EQ(w.Next(false), IdleWait::kQuietMs);
}

}  // namespace
}  // namespace term
