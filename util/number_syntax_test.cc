#include "util/number_syntax.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace util {
namespace {

using D = NumberDialect;
constexpr std::nullopt_t kNo = std::nullopt;
const double kInf = std::numeric_limits<double>::infinity();

TEST(NumberSyntaxTest, RealsInEachDialect) {
  struct Case {
    const char* text;
    std::optional<double> textFile, numberField, dataField, expression;
  } cases[] = {
      {"1", 1, 1, 1, 1},
      {"-1.5E+3", -1500, -1500, -1500, kNo},
      {"+.25e1", 2.5, 2.5, kNo, kNo},
      {"2e-3", 0.002, 0.002, 0.002, 0.002},
      {".5", 0.5, 0.5, kNo, 0.5},
      {"7.", 7, 7, kNo, 7},
      {"7.e1", 70, 70, kNo, 70},
      {"0.0", 0, 0, 0, 0},
      {"  12", kNo, 12, kNo, kNo},  // only a number field takes leading blanks
      {"12 ", kNo, kNo, kNo, kNo},
      {"\t12", kNo, kNo, kNo, kNo},
      {"1E4999", kNo, kNo, kInf, kNo},  // a data field's huge value is infinite
      {"-1E4999", kNo, kNo, -kInf, kNo},
      {"1E5000", kNo, kNo, kNo, kNo},  // beyond the data field's exponents
      {"1e-05000", 0, kNo, kNo, 0},
      {"1e-400", 0, kNo, 0, 0},  // too small: 0, but a number field refuses it
      {"1e400", kNo, kNo, kInf, kNo},
      {"4e-324", 4.94065645841246544e-324, 4.94065645841246544e-324, 4.94065645841246544e-324,
       4.94065645841246544e-324},
      {"0.000001e-318", 0, kNo, 0, 0},
      {"1.5D-3", kNo, kNo, kNo, kNo},  // D is the normaliser's, not the syntax's
      {".", kNo, kNo, kNo, kNo},
      {"-", kNo, kNo, kNo, kNo},
      {"", kNo, kNo, kNo, kNo},
      {"E5", kNo, kNo, kNo, kNo},
      {"1e", kNo, kNo, kNo, kNo},
      {"1e+", kNo, kNo, kNo, kNo},
      {"1.2.3", kNo, kNo, kNo, kNo},
      {"++1", kNo, kNo, kNo, kNo},
      {"1,5", kNo, kNo, kNo, kNo},
      {"0x10", kNo, kNo, kNo, kNo},
      {"inf", kNo, kNo, kNo, kNo},
      {"nan", kNo, kNo, kNo, kNo},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadReal(c.text, D::kTextFile), c.textFile) << c.text;
    EXPECT_EQ(ReadReal(c.text, D::kNumberField), c.numberField) << c.text;
    EXPECT_EQ(ReadReal(c.text, D::kDataField), c.dataField) << c.text;
    EXPECT_EQ(ReadReal(c.text, D::kExpression), c.expression) << c.text;
  }
  // A minus zero keeps its sign; so does one that is too small.
  for (const char* text : {"-0", "-0.0", "-1e-400"}) {
    EXPECT_TRUE(std::signbit(*ReadReal(text, D::kTextFile))) << text;
  }
}

TEST(NumberSyntaxTest, ValuesAreTheNearestDouble) {
  // from_chars rounds the exact decimal: the halfway case between 1 and
  // the next double, and one just above it.
  EXPECT_EQ(ReadReal("1.00000000000000011102230246251565404236316680908203125", D::kTextFile), 1.0);
  EXPECT_EQ(ReadReal("1.00000000000000011102230246251565404236316680908203126", D::kTextFile),
            1.0 + std::ldexp(1.0, -52));
  EXPECT_EQ(ReadReal("0.1", D::kDataField), 0.1);
  EXPECT_EQ(ReadReal(std::string(255, '9'), D::kDataField), 1e255);

  // Plain decimals of every length and exponent near the quick path's
  // edges (19 digits, 2^53, 10^22) come out as from_chars rounds them.
  uint64_t seed = 1;
  for (int n = 0; n < 200000; ++n) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    const int digits = 1 + static_cast<int>(seed >> 59) % 20, point = static_cast<int>(seed >> 40) % (digits + 1);
    std::string text = (seed >> 20) & 1 ? "-" : "";
    uint64_t d = seed;
    for (int k = 0; k < digits; ++k, d = d * 2862933555777941757u + 3037000493u) {
      if (k == digits - point && k > 0) text += '.';
      text += static_cast<char>('0' + (d >> 60) % 10);
    }
    if ((seed >> 30) & 1) text += "E" + std::to_string(static_cast<int>((seed >> 8) % 61) - 30);
    double want = 0;
    const char* begin = text.data() + (text[0] == '-' ? 1 : 0);
    std::from_chars(begin, text.data() + text.size(), want);
    if (text[0] == '-') want = -want;
    const std::optional<double> got = ReadReal(text, D::kDataField);
    ASSERT_TRUE(got) << text;
    ASSERT_EQ(*got, want) << text;
  }
}

TEST(NumberSyntaxTest, IntegersInEachDialect) {
  struct Case {
    const char* text;
    std::optional<int32_t> textFile, numberField;
  } cases[] = {
      {"123", 123, 123},
      {"+7", 7, 7},
      {"-0", 0, 0},
      {"007", 7, 7},
      {"2147483647", 2147483647, 2147483647},
      {"-2147483648", INT32_MIN, INT32_MIN},
      {"2147483648", kNo, kNo},
      {"-999999999", -999999999, -999999999},  // nine digits and ten
      {"+1000000000", 1000000000, 1000000000},
      {"00000000000042", 42, 42},
      {"12345678x", kNo, kNo},
      {"  42", kNo, 42},
      {"  -42", kNo, -42},
      {"42 ", kNo, kNo},
      {"  ", kNo, kNo},
      {"+-5", kNo, kNo},
      {"-", kNo, kNo},
      {"1.5", kNo, kNo},
      {"12x", kNo, kNo},
      {"", kNo, kNo},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadInteger(c.text, D::kTextFile), c.textFile) << c.text;
    EXPECT_EQ(ReadInteger(c.text, D::kNumberField), c.numberField) << c.text;
    EXPECT_EQ(ReadInteger(c.text, D::kCommandLine), c.numberField) << c.text;
  }
}

TEST(NumberSyntaxTest, TheStateValuesTakeWhatTheDumpWrites) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* text;
    std::optional<int32_t> integer;
    std::optional<double> real;
  } cases[] = {
      {"12", 12, 12},
      {"+12", 12, 12},
      {"-0x10", -16, kNo},  // hex for integers only
      {"0X1f", 31, kNo},
      {"0x7FFFFFFF", INT32_MAX, kNo},
      {"-0x80000000", INT32_MIN, kNo},
      {"0x80000000", kNo, kNo},
      {"0x", kNo, kNo},
      {"0x-1", kNo, kNo},
      {"+-5", kNo, kNo},
      {" 1", kNo, kNo},  // no blanks before it, unlike a number field
      {".5", kNo, 0.5},
      {"5.e1", kNo, 50},
      {"1e-400", kNo, kNo},  // beyond a double either way
      {"1e400", kNo, kNo},
      {"NaN", kNo, kNaN},
      {"nan(1)", kNo, kNaN},
      {"Infinity", kNo, kInf},
      {"-Infinity", kNo, -kInf},
      {"+inf", kNo, kInf},
      {"-INF", kNo, -kInf},
      {"+-inf", kNo, kNo},
      {"infinit", kNo, kNo},
      {"Nope", kNo, kNo},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadInteger(c.text, D::kStateValue), c.integer) << c.text;
    const std::optional<double> real = ReadReal(c.text, D::kStateValue);
    ASSERT_EQ(real.has_value(), c.real.has_value()) << c.text;
    if (real && std::isnan(*c.real)) {
      EXPECT_TRUE(std::isnan(*real)) << c.text;
    } else if (real) {
      EXPECT_EQ(*real, *c.real) << c.text;
    }
  }
  // The other dialects know no names and no hex.
  EXPECT_EQ(ReadReal("Infinity", D::kNumberField), kNo);
  EXPECT_EQ(ReadInteger("0x10", D::kCommandLine), kNo);
}

TEST(NumberSyntaxTest, CountsAndHexAreDigitsAlone) {
  const struct {
    const char* text;
    std::optional<uint64_t> count;
    std::optional<uint32_t> hex4;
  } cases[] = {
      {"0", 0, 0},
      {"0042", 42, 0x42},
      {"18446744073709551615", UINT64_MAX, kNo},
      {"18446744073709551616", kNo, kNo},
      {"ffFF", kNo, 0xFFFF},
      {"10000", 10000, kNo},  // five hex digits are one too many
      {"+1", kNo, kNo},
      {"-1", kNo, kNo},
      {" 1", kNo, kNo},
      {"1 ", kNo, kNo},
      {"0x1", kNo, kNo},
      {"", kNo, kNo},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadCount(c.text), c.count) << c.text;
    EXPECT_EQ(ReadHex(c.text, 4), c.hex4) << c.text;
  }
}

TEST(NumberSyntaxTest, RealLengthFindsTheNumberInsideAText) {
  struct Case {
    const char* text;
    size_t length;
  } cases[] = {
      {"1.5*X", 3}, {"2E3)", 3}, {"2E+3-1", 4}, {"2E+X", 1}, {"2e", 1},
      {".5+1", 2},  {"7.)", 2},  {"X", 0},      {".", 0},    {"-1", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RealLength(c.text, D::kExpression), c.length) << c.text;
  EXPECT_EQ(RealLength("-1E5000", D::kDataField), 2u);
}

}  // namespace
}  // namespace util
