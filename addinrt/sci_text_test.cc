#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "addinrt/runtime.h"

namespace addinrt {
namespace {

// Reference: the exact decimal value of the double from a big integer,
// rounded half away from zero on its digit string.
class BigDecimal {
 public:
  explicit BigDecimal(uint64_t v) {
    while (v) {
      limbs_.push_back(static_cast<uint32_t>(v % kBase));
      v /= kBase;
    }
  }
  void Multiply(uint32_t k) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
      uint64_t p = uint64_t{limb} * k + carry;
      limb = static_cast<uint32_t>(p % kBase);
      carry = p / kBase;
    }
    while (carry) {
      limbs_.push_back(static_cast<uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }
  std::string Digits() const {
    std::string s = std::to_string(limbs_.back());
    for (size_t i = limbs_.size() - 1; i-- > 0;) {
      std::string part = std::to_string(limbs_[i]);
      s += std::string(9 - part.size(), '0') + part;
    }
    return s;
  }

 private:
  static constexpr uint32_t kBase = 1000000000;
  std::vector<uint32_t> limbs_;
};

std::string Reference(double x, int w) {
  if (w < 10) w = 10;
  int n = std::min(w - 8, 18);
  std::string digits(n, '0');
  int exponent = 0;
  if (x != 0) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    int biased = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t m = bits & ((uint64_t{1} << 52) - 1);
    int e = biased == 0 ? -1074 : biased - 1075;
    if (biased != 0) m |= uint64_t{1} << 52;
    BigDecimal big(m);
    // value = m * 2^e: for e < 0 it is m * 5^-e / 10^-e.
    for (int k = e; k > 0; k -= std::min(k, 31)) big.Multiply(uint32_t{1} << std::min(k, 31));
    int fraction = 0;
    for (int k = -e; k > 0; k -= 13) {
      uint32_t f = 1;
      for (int i = 0; i < std::min(k, 13); ++i) f *= 5;
      big.Multiply(f);
    }
    if (e < 0) fraction = -e;
    std::string exact = big.Digits();
    exponent = static_cast<int>(exact.size()) - 1 - fraction;
    exact.resize(std::max<size_t>(exact.size(), n + 1), '0');
    digits = exact.substr(0, n);
    if (exact[n] >= '5') {
      int i = n - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0)
        ++digits[i];
      else
        digits[0] = '1', ++exponent;
    }
  }
  char e4[16];
  std::snprintf(e4, sizeof e4, "%04d", std::abs(exponent));
  std::string text = std::string(std::signbit(x) ? "-" : " ") + digits[0] + "." + digits.substr(1) + "E" +
                     (exponent < 0 ? "-" : "+") + e4;
  if (static_cast<int>(text.size()) < w) text.insert(0, w - text.size(), ' ');
  return text;
}

TEST(SciTextTest, FixedTexts) {
  struct Case {
    double x;
    int w;
    const char* text;
  };
  const Case cases[] = {
      {1, 23, " 1.00000000000000E+0000"},
      {1, 15, " 1.000000E+0000"},
      {1234.5, 15, " 1.234500E+0003"},
      {-0.00012, 15, "-1.200000E-0004"},
      {0.0, 15, " 0.000000E+0000"},
      {-0.0, 15, "-0.000000E+0000"},
      {0.0, 23, " 0.00000000000000E+0000"},
      {1.5, 5, " 1.5E+0000"},  // below 10 acts as 10
      {2.0, 30, "     2.00000000000000000E+0000"},
      // Exact ties go away from zero, where to-even would go down.
      {0.125, 10, " 1.3E-0001"},
      {-0.125, 10, "-1.3E-0001"},
      {2.25, 10, " 2.3E+0000"},
      {10000005.0, 15, " 1.000001E+0007"},
      {1000000000000005.0, 23, " 1.00000000000001E+0015"},
      {0.0625, 10, " 6.3E-0002"},
      // Rounding up into the next power of ten.
      {9.9999999999999995, 23, " 1.00000000000000E+0001"},
      {9.999999999999998, 23, " 1.00000000000000E+0001"},
      {-99999995.0, 15, "-1.000000E+0008"},
      {DBL_MAX, 23, " 1.79769313486232E+0308"},
      {-DBL_MAX, 15, "-1.797693E+0308"},
      {std::numeric_limits<double>::denorm_min(), 23, " 4.94065645841247E-0324"},
      {DBL_MIN, 23, " 2.22507385850720E-0308"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SciText(c.x, c.w), c.text) << c.x << " w=" << c.w;
    EXPECT_EQ(Reference(c.x, c.w), c.text) << "reference " << c.x << " w=" << c.w;
  }
}

TEST(SciTextTest, MatchesExactReferenceOnRandomAndShortValues) {
  std::mt19937_64 rng(20240611);
  std::vector<double> values;
  for (int i = 0; i < 1500; ++i) {
    uint64_t bits = rng();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    if (std::isfinite(x)) values.push_back(x);
  }
  // Values with few digits, where exact ties are common.
  for (int i = 0; i < 1500; ++i) {
    double x = static_cast<double>(rng() % 100000000) * 10 + 5;
    values.push_back(std::ldexp(x, static_cast<int>(rng() % 80) - 60));
    values.push_back(-std::ldexp(static_cast<double>(rng() % 2000001), -static_cast<int>(rng() % 30)));
  }
  for (int i = 0; i < 500; ++i)
    values.push_back(std::ldexp(static_cast<double>(rng() | 1), -1074 + static_cast<int>(rng() % 60)));
  for (double x : values) {
    for (int w : {10, 11, 15, 16, 23, 25, 26, 28}) {
      ASSERT_EQ(SciText(x, w), Reference(x, w)) << std::hexfloat << x << " w=" << w;
    }
  }
}

TEST(SciTextTest, NonFiniteValuesKeepTheWidth) {
  for (int w : {10, 15, 23}) {
    EXPECT_EQ(SciText(std::numeric_limits<double>::infinity(), w).size(), static_cast<size_t>(w));
    EXPECT_EQ(SciText(-std::numeric_limits<double>::infinity(), w).substr(w - 4), "-INF");
    EXPECT_EQ(SciText(std::nan(""), w).size(), static_cast<size_t>(w));
  }
}

}  // namespace
}  // namespace addinrt
