#include "util/status.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace util {
namespace {

TEST(StatusTest, OkCarriesNoMessageAndAFailureItsLine) {
  EXPECT_TRUE(Status().ok());
  EXPECT_EQ(Status().message(), "");
  const Status e = Status::Error("no such file");
  EXPECT_FALSE(e.ok());
  EXPECT_EQ(e.message(), "no such file");
  EXPECT_EQ(e.Context("A:\\X.DAT").message(), "A:\\X.DAT: no such file");
  EXPECT_TRUE(Status().Context("ignored").ok());
  // A failure never passes for success, even without words.
  EXPECT_FALSE(Status::Error("").ok());
}

TEST(StatusTest, ResultHoldsAValueOrTheFailure) {
  Result<int> seven = 7;
  ASSERT_TRUE(seven.ok());
  EXPECT_EQ(*seven, 7);
  EXPECT_EQ(seven.error(), "");

  Result<std::unique_ptr<int>> moved = std::make_unique<int>(3);
  std::unique_ptr<int> taken = std::move(moved).value();
  EXPECT_EQ(*taken, 3);

  Result<std::string> failed = Status::Error("line 2: not a number");
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "line 2: not a number");
  EXPECT_EQ(failed.status().message(), "line 2: not a number");
  // An ok Status is no value: the result says so rather than pretending.
  Result<int> none = Status();
  EXPECT_FALSE(none.ok());
}

}  // namespace
}  // namespace util
