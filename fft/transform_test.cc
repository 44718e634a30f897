#include "fft/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace fft {
namespace {

// The scheme written out plainly, arithmetic in the same order, for a
// bit-for-bit comparison.
void ReferenceTransform(std::vector<double> ar, std::vector<double> ai, int order, std::vector<double>& cr,
                        std::vector<double>& ci) {
  const int n = static_cast<int>(std::lround(std::exp(order * std::log(2.0))));
  const int h = n / 2;
  const double delta = -6.283185307179586 / n;
  std::vector<double> wr(h), wi(h);
  for (int q = 0; q < h; ++q) {
    wr[q] = std::cos(q * delta);
    wi[q] = std::sin(q * delta);
  }
  cr.assign(n, 0.0);
  ci.assign(n, 0.0);
  if (order == 0) {
    cr[0] = ar[0];
    ci[0] = ai[0];
  }
  for (int q = 0; q < h; ++q) {
    cr[2 * q] = ar[q] + ar[q + h];
    ci[2 * q] = ai[q] + ai[q + h];
    cr[2 * q + 1] = ar[q] - ar[q + h];
    ci[2 * q + 1] = ai[q] - ai[q + h];
  }
  int g = 1;
  for (int s = 2; s <= order; ++s) {
    g = 2 * g;
    const int c = h / g;
    ar = cr;
    ai = ci;
    for (int j = 0; j < g; ++j) {
      for (int k = 0; k < c; ++k) {
        const int l = k * g;
        const double tr = ar[l + j], ti = ai[l + j];
        const double xr = ar[l + j + h], xi = ai[l + j + h];
        const double ur = xr * wr[j * c] - xi * wi[j * c];
        const double ui = xr * wi[j * c] + xi * wr[j * c];
        cr[2 * l + j] = tr + ur;
        ci[2 * l + j] = ti + ui;
        cr[2 * l + g + j] = tr - ur;
        ci[2 * l + g + j] = ti - ui;
      }
    }
  }
  const double f = 1.0 / std::sqrt(static_cast<double>(n));
  for (int q = 0; q < n; ++q) {
    cr[q] = cr[q] * f;
    ci[q] = ci[q] * f;
  }
}

struct Spectrum {
  PointArray re{}, im{};
  int pointCount = 0;
};

// Reads `count` points into the arrays (the rest holding leftovers, as
// they would after an earlier run), prepares and transforms them.
Spectrum Transform(const std::vector<double>& re, const std::vector<double>& im, DataKind kind = DataKind::kComplex) {
  PointArray ar, ai;
  ar.fill(7.0);
  ai.fill(-3.0);
  std::copy(re.begin(), re.end(), ar.begin());
  std::copy(im.begin(), im.end(), ai.begin());
  PreparedPoints p = PreparePoints(static_cast<int>(re.size()), kind, ar, ai);
  EXPECT_TRUE(p.hasData);
  Spectrum out;
  out.re.fill(99.0);
  out.im.fill(99.0);
  TwiddleTables tables;
  FftTransform(ar, ai, out.re, out.im, p.order, tables);
  out.pointCount = p.pointCount;
  return out;
}

std::vector<double> Random(std::mt19937_64& rng, int n) {
  std::uniform_real_distribution<double> d(-100.0, 100.0);
  std::vector<double> v(n);
  for (double& x : v) x = d(rng);
  return v;
}

TEST(PreparePoints, CountsOrdersAndWarnings) {
  struct Case {
    int readCount;
    PrepareWarning warning;
    int pointCount;
    int order;
  } cases[] = {
      {-1, PrepareWarning::kNoData, 0, 0},
      {0, PrepareWarning::kNoData, 0, 0},
      {1, PrepareWarning::kNone, 1, 0},
      {2, PrepareWarning::kNone, 2, 1},
      {3, PrepareWarning::kNotPowerOfTwo, 4, 2},
      {100, PrepareWarning::kNotPowerOfTwo, 128, 7},
      {257, PrepareWarning::kNotPowerOfTwo, 512, 9},
      {384, PrepareWarning::kNotPowerOfTwo, 512, 9},
      {512, PrepareWarning::kNone, 512, 9},
      {600, PrepareWarning::kNotPowerOfTwo, 1024, 10},
      {769, PrepareWarning::kNotPowerOfTwo, 1024, 10},
      {1024, PrepareWarning::kNone, 1024, 10},
  };
  for (const Case& c : cases) {
    PointArray re, im;
    re.fill(5.0);
    im.fill(6.0);
    PreparedPoints p = PreparePoints(c.readCount, DataKind::kComplex, re, im);
    EXPECT_EQ(p.warning, c.warning) << c.readCount;
    EXPECT_EQ(p.hasData, c.readCount > 0) << c.readCount;
    if (!p.hasData) continue;
    EXPECT_EQ(p.pointCount, c.pointCount) << c.readCount;
    EXPECT_EQ(p.order, c.order) << c.readCount;
    for (int i = 0; i < kMaxPoints; ++i) {
      const bool filled = i >= c.readCount && i < c.pointCount;
      ASSERT_EQ(re[i], filled ? 0.0 : 5.0) << c.readCount << " at " << i;
      ASSERT_EQ(im[i], filled ? 0.0 : 6.0) << c.readCount << " at " << i;
    }
  }
}

TEST(PreparePoints, RealDataClearsOnlyTheImaginaryPartsRead) {
  PointArray re, im;
  re.fill(5.0);
  im.fill(6.0);
  PreparePoints(3, DataKind::kReal, re, im);
  EXPECT_EQ(std::vector<double>(im.begin(), im.begin() + 5), (std::vector<double>{0, 0, 0, 0, 6}));
  EXPECT_EQ(re[0], 5.0);
}

TEST(FftTransform, MatchesThePlainSchemeBitForBit) {
  std::mt19937_64 rng(5);
  // Both widths of the stages, where the processor has the wide ones.
  for (bool wide : {false, true}) {
    AllowWideStages(wide);
    for (int order = 0; order <= 10; ++order) {
      const int n = 1 << order;
      std::vector<double> re = Random(rng, n), im = Random(rng, n);
      Spectrum s = Transform(re, im);
      std::vector<double> cr, ci;
      ReferenceTransform(re, im, order, cr, ci);
      ASSERT_EQ(s.pointCount, n);
      for (int k = 0; k < n; ++k) {
        ASSERT_EQ(std::memcmp(&s.re[k], &cr[k], sizeof(double)), 0) << wide << n << " at " << k;
        ASSERT_EQ(std::memcmp(&s.im[k], &ci[k], sizeof(double)), 0) << wide << n << " at " << k;
      }
    }
  }
}

// An independent DFT in long double, of the points zero-filled to N.
void ExpectAgreesWithDft(const std::vector<double>& re, const std::vector<double>& im) {
  Spectrum s = Transform(re, im);
  const int n = s.pointCount;
  const long double pi = std::acos(-1.0L);
  std::vector<long double> c(n), sn(n);
  for (int q = 0; q < n; ++q) {
    c[q] = std::cos(2 * pi * q / n);
    sn[q] = -std::sin(2 * pi * q / n);
  }
  std::vector<long double> xr(n), xi(n);
  long double largest = 0;
  for (int k = 0; k < n; ++k) {
    long double sr = 0, si = 0;
    for (int t = 0; t < static_cast<int>(re.size()); ++t) {
      const int q = static_cast<int>((static_cast<long>(k) * t) % n);
      sr += re[t] * c[q] - im[t] * sn[q];
      si += re[t] * sn[q] + im[t] * c[q];
    }
    xr[k] = sr / std::sqrt(static_cast<long double>(n));
    xi[k] = si / std::sqrt(static_cast<long double>(n));
    largest = std::max(largest, std::hypot(xr[k], xi[k]));
  }
  for (int k = 0; k < n; ++k) {
    ASSERT_LE(std::fabs(s.re[k] - xr[k]), 1e-12L * largest) << re.size() << " at " << k;
    ASSERT_LE(std::fabs(s.im[k] - xi[k]), 1e-12L * largest) << re.size() << " at " << k;
  }
}

TEST(FftTransform, AgreesWithADftForEveryPowerOfTwo) {
  std::mt19937_64 rng(7);
  for (int n = 1; n <= kMaxPoints; n *= 2) ExpectAgreesWithDft(Random(rng, n), Random(rng, n));
}

TEST(FftTransform, AgreesWithADftAfterTheZeroFill) {
  std::mt19937_64 rng(11);
  for (int n : {3, 5, 7, 100, 257, 384, 600, 769, 1000, 1023}) ExpectAgreesWithDft(Random(rng, n), Random(rng, n));
}

TEST(FftTransform, SmallCasesExact) {
  Spectrum one = Transform({2.5}, {-1.25});
  EXPECT_EQ(one.re[0], 2.5);
  EXPECT_EQ(one.im[0], -1.25);

  Spectrum two = Transform({3.0, 1.5}, {-2.0, 0.5});
  EXPECT_DOUBLE_EQ(two.re[0], 4.5 / std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(two.im[0], -1.5 / std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(two.re[1], 1.5 / std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(two.im[1], -2.5 / std::sqrt(2.0));

  Spectrum ones = Transform(std::vector<double>(8, 1.0), std::vector<double>(8, 0.0));
  EXPECT_DOUBLE_EQ(ones.re[0], std::sqrt(8.0));
  EXPECT_EQ(ones.im[0], 0.0);
  for (int k = 1; k < 8; ++k) {
    EXPECT_NEAR(ones.re[k], 0.0, 1e-15) << k;
    EXPECT_NEAR(ones.im[k], 0.0, 1e-15) << k;
  }
}

TEST(FftTransform, RealDataGivesAConjugateSymmetricSpectrum) {
  std::mt19937_64 rng(13);
  for (int n : {8, 100, 1024}) {
    // Imaginary parts as read are non-zero; real data drops them.
    Spectrum s = Transform(Random(rng, n), Random(rng, n), DataKind::kReal);
    const int N = s.pointCount;
    double largest = 0;
    for (int k = 0; k < N; ++k) largest = std::max(largest, std::hypot(s.re[k], s.im[k]));
    EXPECT_NEAR(s.im[0], 0.0, 1e-13 * largest);
    for (int k = 1; k < N; ++k) {
      ASSERT_NEAR(s.re[N - k], s.re[k], 1e-13 * largest) << n << " at " << k;
      ASSERT_NEAR(s.im[N - k], -s.im[k], 1e-13 * largest) << n << " at " << k;
    }
  }
}

TEST(FftTransform, TablesKeptBetweenCallsGiveTheSameResult) {
  std::mt19937_64 rng(19);
  TwiddleTables kept;
  for (int order : {10, 3, 10, 0, 6, 6}) {
    const int n = 1 << order;
    std::vector<double> re = Random(rng, n), im = Random(rng, n);
    PointArray ar{}, ai{}, cr{}, ci{};
    std::copy(re.begin(), re.end(), ar.begin());
    std::copy(im.begin(), im.end(), ai.begin());
    FftTransform(ar, ai, cr, ci, order, kept);
    Spectrum fresh = Transform(re, im);
    EXPECT_EQ(std::memcmp(cr.data(), fresh.re.data(), sizeof(double) * n), 0) << order;
    EXPECT_EQ(std::memcmp(ci.data(), fresh.im.data(), sizeof(double) * n), 0) << order;
  }
}

TEST(FftTransform, ZeroFillEqualsZerosRead) {
  std::mt19937_64 rng(17);
  std::vector<double> re = Random(rng, 300), im = Random(rng, 300);
  Spectrum filled = Transform(re, im);
  re.resize(512, 0.0);
  im.resize(512, 0.0);
  Spectrum read = Transform(re, im);
  EXPECT_EQ(std::memcmp(filled.re.data(), read.re.data(), sizeof(double) * 512), 0);
  EXPECT_EQ(std::memcmp(filled.im.data(), read.im.data(), sizeof(double) * 512), 0);
}

}  // namespace
}  // namespace fft
