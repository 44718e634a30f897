#include "fft/real48.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fft {
namespace {

const double kUlp40 = std::ldexp(1.0, -39);  // last mantissa bit at 1.0

TEST(ToReal48, RoundsToFortyBitsHalvesAwayFromZero) {
  struct Case {
    long double in;
    double out;
  } cases[] = {
      {1.0L, 1.0},
      {1.0L + std::ldexp(1.0L, -40), 1.0 + kUlp40},  // a half: away, not to even
      {-(1.0L + std::ldexp(1.0L, -40)), -(1.0 + kUlp40)},
      {1.0L + std::ldexp(1.0L, -41), 1.0},  // below a half
      {1.0L + 3 * std::ldexp(1.0L, -41), 1.0 + kUlp40},
      {0.1L, static_cast<double>(std::ldexp(std::round(std::ldexp(0.1L, 43)), -43))},
  };
  for (const Case& c : cases) {
    Real48Value v = ToReal48(c.in);
    EXPECT_EQ(v.status, Real48Status::kOk);
    EXPECT_EQ(v.value, c.out) << static_cast<double>(c.in);
  }
}

TEST(ToReal48, RangeLimits) {
  const long double smallest = std::ldexp(1.0L, -128);
  EXPECT_EQ(ToReal48(smallest).value, std::ldexp(1.0, -128));
  EXPECT_EQ(ToReal48(smallest * 0.999L).value, 0.0);
  EXPECT_EQ(ToReal48(-1e-40L).value, 0.0);
  const long double largest = std::ldexp(1.0L, 127) * (1 - std::ldexp(1.0L, -40));
  EXPECT_EQ(ToReal48(largest).value, static_cast<double>(largest));
  // Half way between the largest and 2^127 rounds out of range.
  EXPECT_EQ(ToReal48(std::ldexp(1.0L, 127) * (1 - std::ldexp(1.0L, -41))).status, Real48Status::kTooLarge);
  EXPECT_EQ(ToReal48(-2e38L).status, Real48Status::kTooLarge);
  EXPECT_EQ(ToReal48(HUGE_VALL).status, Real48Status::kTooLarge);
}

TEST(ParseReal48, SyntaxOfTheReader) {
  struct Case {
    const char* text;
    bool number;
  } cases[] = {
      {"1", true},    {"-1", true},      {"+1.5", true},      {"1.5E-3", true},  {"1.5e-3", true}, {"1E+05", true},
      {"0.0", true},  {"-0.0", true},    {"1E4999", true},    {"1e-4999", true}, {"", false},      {"-", false},
      {".25", false}, {"7.", false},     {"1.5D-3", false},   {"1.5d-3", false}, {"1.2.3", false}, {"1e", false},
      {"1e+", false}, {"1E5000", false}, {"1e-05000", false}, {" 1", false},     {"1 ", false},    {"0x10", false},
      {"inf", false}, {"nan", false},    {"1,5", false},      {"++1", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseReal48(c.text).status == Real48Status::kNotANumber, !c.number) << c.text;
  }
}

TEST(ParseReal48, ValuesRoundFromTheExactDecimal) {
  struct Case {
    const char* text;
    Real48Status status;
    double value;
  } cases[] = {
      {"1.5E-3", Real48Status::kOk, ToReal48(0.0015L).value},
      {"12.5", Real48Status::kOk, 12.5},
      {"-0.0", Real48Status::kOk, 0.0},
      // 1 + 2^-40 exactly: a true half.
      {"1.0000000000009094947017729282379150390625", Real48Status::kOk, 1.0 + kUlp40},
      {"-1.0000000000009094947017729282379150390625", Real48Status::kOk, -(1.0 + kUlp40)},
      // 1 + 2^-40 -/+ 2^-70: the nearest long double is the half, the value
      // is not.
      {"1.0000000000009094947009258952906607387234316774993203580379486083984375", Real48Status::kOk, 1.0},
      {"1.0000000000009094947026199611851693394015683225006796419620513916015625", Real48Status::kOk, 1.0 + kUlp40},
      // Within a double of the half but below or above it.
      {"1.00000000000090949470177292823791503906", Real48Status::kOk, 1.0},
      {"1.00000000000090949470177292823791503907", Real48Status::kOk, 1.0 + kUlp40},
      {"3E-39", Real48Status::kOk, ToReal48(3e-39L).value},
      {"2.9E-39", Real48Status::kOk, 0.0},
      {"1e-4999", Real48Status::kOk, 0.0},
      {"170141183460314489226776631181521715200", Real48Status::kOk, std::ldexp(1.0, 127) * (1 - std::ldexp(1.0, -40))},
      {"170141183460391860479231967448702910464", Real48Status::kTooLarge, 0.0},
      {"1.8E38", Real48Status::kTooLarge, 0.0},
      {"-1E4999", Real48Status::kTooLarge, 0.0},
  };
  for (const Case& c : cases) {
    Real48Value v = ParseReal48(c.text);
    EXPECT_EQ(v.status, c.status) << c.text;
    if (c.status == Real48Status::kOk) {
      EXPECT_EQ(v.value, c.value) << c.text;
      EXPECT_FALSE(std::signbit(v.value) && v.value == 0) << c.text;
    }
  }
  EXPECT_NE(ToReal48(3e-39L).value, 0.0);
}

}  // namespace
}  // namespace fft
