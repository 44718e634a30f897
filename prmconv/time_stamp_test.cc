#include "prmconv/time_stamp.h"

#include <gtest/gtest.h>

namespace prmconv {
namespace {

TEST(ParseTimeStamp, TakesTheSixNumbers) {
  EXPECT_EQ(ParseTimeStamp("1995-03-12 10:20:30"), (StampParts{1995, 3, 12, 10, 20, 30}));
  EXPECT_EQ(ParseTimeStamp("1998-1-2 3:4:5"), (StampParts{1998, 1, 2, 3, 4, 5}));
  for (const char* bad :
       {"", "1995-03-12", "1995-03-12 10:20", "1995/03/12 10:20:30", "1995-03-12 10:20:3x", "1979-12-31 23:59:59",
        "1995-13-01 00:00:00", "1995-03-12 24:00:00", "1995-03-12  10:20:30"}) {
    EXPECT_EQ(ParseTimeStamp(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace prmconv
