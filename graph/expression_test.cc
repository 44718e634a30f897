#include "graph/expression.h"

#include <gtest/gtest.h>

#include <cmath>

namespace graph {
namespace {

// Line 4 of a file whose columns are 2, 3 and -8, with X = 0.5.
const double kColumns[] = {2, 3, -8};
const ExpressionInputs kInputs{4, kColumns, 0.5};

double ValueOf(std::string_view text) {
  util::Result<Expression> e = Expression::Parse(text);
  EXPECT_TRUE(e) << text << ": " << e.error();
  if (!e) return NAN;
  std::optional<double> v = e->Evaluate(kInputs);
  EXPECT_TRUE(v) << text;
  return v.value_or(NAN);
}

TEST(ExpressionTest, ComputesTheNotationTheAddInsWrite) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"%00-1", 3},
      {"(%00-1)* 9.76562500000000E-0002", 3 * 9.765625e-2},  // FFT's frequency
      {"SQRT(%01^2+%02^2)", std::sqrt(13.0)},
      {"X", 0.5},
      {"SIN( X ) * 2", 2 * std::sin(0.5)},
      {" 1.000000E+0000-2.000000E+0000*X+5.000000E-0001*X^2", 1 - 1 + 0.125},  // from a fit
      {"EXP( 5.000000E-0001+2.000000E+0000*LN(X))", std::exp(0.5 + 2 * std::log(0.5))},
      {"1+2*3", 7},
      {"2*3^2", 18},
      {"-2^2", -4},    // the sign binds looser than ^
      {"2^3^2", 512},  // ^ groups to the right
      {"2^-1", 0.5},
      {"8/2/2", 2},
      {"1-2-3", -4},
      {"--%03", -8},
      {".5+7.+1e1", 17.5},
      {"log(1000)+abs(%03)+atan(0)+cos(0)+tan(0)", 3 + 8 + 0 + 1 + 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ValueOf(c.text), c.value) << c.text;
}

TEST(ExpressionTest, UndefinedValuesAreGapsNotFailures) {
  for (const char* text : {"LN(-1)", "LN(0)", "SQRT(%03)", "1/(X-0.5)", "(-8)^0.5", "EXP(1000)", "%05"}) {
    util::Result<Expression> e = Expression::Parse(text);
    ASSERT_TRUE(e) << text;
    EXPECT_FALSE(e->Evaluate(kInputs)) << text;
  }
}

TEST(ExpressionTest, AnExpressionItCannotReadNamesThePosition) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "position 1 (end): a number, column, X, function or \"(\" expected"},
      {"1+", "position 3 (end): a number"},
      {"(1+2", "position 5 (end): \")\" expected"},
      {"1 2", "position 3: \"2\" not expected here"},
      {"%1+X", "position 2: two digits expected after \"%\""},
      {"SIN X", "position 5: \"(\" expected after SIN"},
      {"2*FOO(1)", "position 3: unknown name \"FOO\""},
      {"1*)", "position 3: \")\" where a number"},
      {"1E+9999", "position 1: number out of range"},
      {"MAX(1)", "position 1: unknown name \"MAX\""},
      // The error reaches a terminal: no raw control or Shift-JIS byte.
      {"1+\x1B[2J", "position 3: \"<$1B>\" where a number"},
      {"%01+\x8A\xBF", "position 5: \"<$8A>\" where a number"},
  };
  for (const auto& c : cases) {
    const std::string error = Expression::Parse(c.text).error();
    EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.text << " -> " << error;
  }
}

TEST(ExpressionTest, DeepNestingIsRefusedNotAStackOverflow) {
  const std::string error = Expression::Parse(std::string(100000, '(')).error();
  EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
  EXPECT_FALSE(Expression::Parse(std::string(100000, '-') + "1"));
  EXPECT_TRUE(Expression::Parse(std::string(100, '(') + "1" + std::string(100, ')')));
}

TEST(ExpressionTest, SaysWhichColumnsAndWhetherXItReads) {
  util::Result<Expression> e = Expression::Parse("%00+%07*x-%02");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->maxColumn(), 7);
  EXPECT_TRUE(e->usesX());
  EXPECT_TRUE(e->usesColumn(2));
  EXPECT_FALSE(e->usesColumn(3));
  EXPECT_FALSE(e->usesColumn(0));  // %00 is the line number, not a column
  e = Expression::Parse("%00");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->maxColumn(), 0);
  EXPECT_FALSE(e->usesX());
}

}  // namespace
}  // namespace graph
