#include "addinrt/fit_equation.h"

#include <gtest/gtest.h>

#include "addinrt/sjis_text.h"
#include "util/shift_jis.h"

namespace addinrt {
namespace {

TEST(CompactNumberTest, ShortExponents) {
  struct Case {
    double x;
    const char* compact;
    const char* first;
    const char* next;
  };
  const Case cases[] = {
      {1234.5, " 1.234500E+3", "1.234500E+3", "+1.234500E+3"},
      {-0.00012, "-1.200000E-4", "-1.200000E-4", "-1.200000E-4"},
      {0.00012, " 1.200000E-4", "1.200000E-4", "+1.200000E-4"},
      {2.0e12, " 2.000000E+12", "2.000000E+12", "+2.000000E+12"},
      {1.0e12, " 1.000000E+12", "1.000000E+12", "+1.000000E+12"},
      {0.0, " 0.000000", "0.000000", "+0.000000"},
      {1.0, " 1.000000", "1.000000", "+1.000000"},
      {-3.5, "-3.500000", "-3.500000", "-3.500000"},
      {1e-300, " 1.000000E-300", "1.000000E-300", "+1.000000E-300"},
      {0.5, " 5.000000E-1", "5.000000E-1", "+5.000000E-1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompactNumber(c.x), c.compact) << c.x;
    EXPECT_EQ(FirstTerm(c.x), c.first) << c.x;
    EXPECT_EQ(NextTerm(c.x), c.next) << c.x;
  }
}

FitValues Fit(int16_t kind, std::vector<double> c, double r = 0.5, int16_t n = 0, std::string f = "") {
  FitValues v;
  v.fitKind = kind;
  v.coefficients = std::move(c);
  v.correlation = r;
  v.coefficientCount = n;
  v.userFunction = std::move(f);
  return v;
}

TEST(BuildEquationTest, EveryFitKind) {
  struct Case {
    const char* name;
    FitValues fit;
    std::string equation;
  };
  const Case cases[] = {
      {"polynomial", Fit(0, {1, -2, 0.5}, 0.99, 3), "Y=1.000000-2.000000X+5.000000E-1X^2@ r=9.900000E-1"},
      {"polynomial of kind 5", Fit(5, {-3.5, -3.5, 1234.5, 0.00012}, -1, 4),
       "Y=-3.500000-3.500000X+1.234500E+3X^2@+1.200000E-4X^3@ r=-1.000000"},
      {"one coefficient", Fit(2, {1e12, 7}, 1, 1), "Y=1.000000E+12 r=1.000000"},
      {"no coefficient", Fit(2, {0}, 1, 0), "Y=0.000000 r=1.000000"},
      {"power", Fit(6, {2, 0.5}, 0.25), "Y=EXP(2.000000+5.000000E-1Ln(X)) r=2.500000E-1"},
      {"exponential", Fit(7, {2.5, -0.3}, 0), "Y=Exp(2.500000-3.000000E-1X) r=0.000000"},
      {"logarithmic", Fit(8, {1, 2}, 1), "Y=1.000000+2.000000Ln(X) r=1.000000"},
      {"user function", Fit(9, {3, -4}, 1, 0, "%00*EXP(-X/%01)"), "Y=3.000000*EXP(-X/(-4.000000))"},
      {"user references", Fit(9, {0, 0, 0, 2.5, 0, 0, 0, 9}, 1, 0, "a%03+%07+%1+%0"), "Y=a2.500000+%07+%1+%0"},
      {"percent at the end", Fit(9, {1}, 1, 0, "x^2%"), "Y=x\\^2%"},
      {"carets", Fit(9, {1}, 1, 0, "X^%00^"), "Y=X\\^1.000000\\^"},
      {"other kind", Fit(10, {1, 2}, 0.5, 2), "Y= r=5.000000E-1"},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildEquation(c.fit), c.equation) << c.name;
}

TEST(BuildEquationTest, CutsAt255Bytes) {
  FitValues many = Fit(0, std::vector<double>(40, -1.5), 1, 40);
  std::string eq = BuildEquation(many);
  EXPECT_EQ(eq.size(), 255u);
  EXPECT_EQ(eq.substr(0, 32), "Y=-1.500000-1.500000X-1.500000X^");
  FitValues huge = Fit(9, {-1.5}, 1, 0, std::string(300, 'x'));
  EXPECT_EQ(BuildEquation(huge), "Y=" + std::string(253, 'x'));
}

TEST(BuildEquationTest, PowersFromTenOnKeepAllTheirDigits) {
  const std::string eq = BuildEquation(Fit(0, std::vector<double>(12, 1), 1, 12));
  EXPECT_NE(eq.find("+1.000000X^9@+1.000000X^10@+1.000000X^11@ r="), std::string::npos) << eq;
}

TEST(BuildEquationTest, DoubleWidthCharactersInAUserFunctionStayWhole) {
  // "タ" is 83h 5Eh: its second byte is the caret's code.
  const std::string ta = util::Utf8ToCp932("タ");
  ASSERT_EQ(ta, "\x83\x5E");
  EXPECT_EQ(BuildEquation(Fit(9, {1}, 1, 0, ta + "^")), "Y=" + ta + "\\^");
}

}  // namespace
}  // namespace addinrt
