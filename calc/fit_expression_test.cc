#include "calc/fit_expression.h"

#include <gtest/gtest.h>

namespace calc {
namespace {

FitInput Fit(int16_t kind, std::vector<double> coefficients, int16_t count = 0, std::string userFunction = "") {
  FitInput f;
  f.fitKind = kind;
  f.coefficients = std::move(coefficients);
  f.coefficientCount = count;
  f.userFunction = std::move(userFunction);
  return f;
}

TEST(BuildFitText, EveryKind) {
  struct Case {
    const char* what;
    FitInput fit;
    std::string text;
  };
  const Case cases[] = {
      {"polynomial", Fit(2, {1, -2, 0.5}, 3), " 1.000000E+0000-2.000000E+0000*X+5.000000E-0001*X^2"},
      {"any polynomial kind", Fit(5, {1, -2, 0.5}, 3), " 1.000000E+0000-2.000000E+0000*X+5.000000E-0001*X^2"},
      {"one coefficient", Fit(0, {-3, 9}, 1), "-3.000000E+0000"},
      {"no coefficient count", Fit(0, {2, 9}, -4), " 2.000000E+0000"},
      {"power", Fit(6, {0.5, 2}), "EXP( 5.000000E-0001+2.000000E+0000*LN(X))"},
      {"exponential", Fit(7, {0.5, -2}), "EXP( 5.000000E-0001-2.000000E+0000*X)"},
      {"logarithmic", Fit(8, {-1, 3}), "-1.000000E+0000+3.000000E+0000*LN(X)"},
      {"user function", Fit(9, {3, -4}, 0, "%00*EXP(-X/%01)"), " 3.000000E+0000*EXP(-X/(-4.000000E+0000))"},
      {"references that are not parameters", Fit(9, {3}, 0, "%09+%1+%0+%"), "%09+%1+%0+%"},
      {"last parameter", Fit(9, {0, 0, 0, 0, 0, 0, 7}, 0, "%06"), " 7.000000E+0000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildFitText(c.fit, "kept"), c.text) << c.what;
  }
}

TEST(BuildFitText, NoFitBuildsNothingAndUnknownKindsAnswerTheKeptText) {
  EXPECT_EQ(BuildFitText(Fit(addinrt::fit_kind::kNone, {1}), "kept"), std::nullopt);
  EXPECT_EQ(BuildFitText(Fit(10, {1}), "kept"), "kept");
  EXPECT_EQ(BuildFitText(Fit(-7, {1}), ""), "");
}

TEST(BuildFitText, LongPolynomialIsCutAtTheTextLimitWithTwoDigitPowers) {
  std::vector<double> c(16, 1.0);
  const std::string t = *BuildFitText(Fit(3, c, 16), "");
  EXPECT_EQ(t.size(), 255u);
  EXPECT_NE(t.find("*X^9+1.000000E+0000*X^10+"), std::string::npos);
  // Counts far beyond the record end at the limit as well.
  EXPECT_EQ(BuildFitText(Fit(3, c, 32767), "")->size(), 255u);
}

}  // namespace
}  // namespace calc
