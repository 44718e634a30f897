#include "prmconv/version50_rules.h"

#include <gtest/gtest.h>

namespace prmconv {
namespace {

TEST(NewPlotType, RenumbersTheOldKinds) {
  const struct {
    int16_t oldKind;
    std::optional<int16_t> type;
  } cases[] = {
      {0, 0},   {27, 27}, {28, 30}, {29, 33}, {30, 34},           {31, 35},           {32, 36},
      {33, 40}, {34, 41}, {35, 42}, {43, 50}, {44, std::nullopt}, {-1, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(NewPlotType(c.oldKind), c.type) << c.oldKind;
}

TEST(StepsToSize, IsValuePlusOneTimesTwenty) {
  EXPECT_EQ(StepsToSize(0), 20);
  EXPECT_EQ(StepsToSize(2), 60);
  EXPECT_EQ(StepsToSize(-1), 0);
  EXPECT_EQ(StepsToSize(1637), 32760);
  EXPECT_EQ(StepsToSize(1638), static_cast<int16_t>(32780 - 65536));  // 16-bit wrap
}

}  // namespace
}  // namespace prmconv
