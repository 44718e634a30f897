#include "graph/least_squares.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "state/host_segment.h"

namespace graph {
namespace {

std::vector<double> Grid(int n, double from, double step) {
  std::vector<double> x;
  for (int i = 0; i < n; ++i) x.push_back(from + i * step);
  return x;
}

TEST(LeastSquaresTest, ExactPolynomialsComeBackTo1e9WithRIsOne) {
  const std::vector<std::vector<double>> polys = {
      {3, -2},
      {1, -2, 0.5},
      {-4, 0.25, 3, -1.5},
      {2, 0, 0, 0, 1e-3, -2e-5},
  };
  for (const std::vector<double>& p : polys) {
    const int degree = static_cast<int>(p.size()) - 1;
    const std::vector<double> x = Grid(21, -3, 0.7);  // not symmetric about 0
    std::vector<double> y;
    for (double v : x) {
      double s = 0;
      for (int k = degree; k >= 0; --k) s = s * v + p[k];
      y.push_back(s);
    }
    util::Result<LeastSquaresFit> fit = FitLeastSquares(x, y, {FitModel::kPolynomial, degree});
    ASSERT_TRUE(fit.ok()) << fit.error();
    EXPECT_EQ(fit->fitKind, degree);
    ASSERT_EQ(fit->coefficients.size(), p.size());
    for (size_t k = 0; k < p.size(); ++k) EXPECT_NEAR(fit->coefficients[k], p[k], 1e-9) << degree;
    EXPECT_NEAR(fit->correlation, degree == 1 ? -1.0 : 1.0, 1e-12);  // a falling line has r = -1
  }
}

TEST(LeastSquaresTest, NoisyLineGivesTheTextbookLine) {
  // x 1..5, y 2 4 5 4 5: slope 0.6, intercept 2.2, r = 0.7746.
  util::Result<LeastSquaresFit> fit = FitLeastSquares(std::vector<double>{1, 2, 3, 4, 5},
                                                      std::vector<double>{2, 4, 5, 4, 5}, {FitModel::kPolynomial, 1});
  ASSERT_TRUE(fit.ok());
  EXPECT_NEAR(fit->coefficients[0], 2.2, 1e-12);
  EXPECT_NEAR(fit->coefficients[1], 0.6, 1e-12);
  EXPECT_NEAR(fit->correlation, std::sqrt(0.6), 1e-12);
}

TEST(LeastSquaresTest, TheLogarithmicFormsFitTheirCurves) {
  const std::vector<double> x = {0.5, 1, 2, 3, 5, 8};
  const struct {
    FitModel model;
    int16_t kind;
    double (*f)(double);
  } cases[] = {
      {FitModel::kPower, addinrt::fit_kind::kPower, [](double v) { return std::exp(0.5 + 2 * std::log(v)); }},
      {FitModel::kExponential, addinrt::fit_kind::kExponential, [](double v) { return std::exp(0.5 + 2 * v); }},
      {FitModel::kLogarithmic, addinrt::fit_kind::kLogarithmic, [](double v) { return 0.5 + 2 * std::log(v); }},
  };
  for (const auto& c : cases) {
    std::vector<double> y;
    for (double v : x) y.push_back(c.f(v));
    util::Result<LeastSquaresFit> fit = FitLeastSquares(x, y, {c.model, 1});
    ASSERT_TRUE(fit.ok()) << fit.error();
    EXPECT_EQ(fit->fitKind, c.kind);
    ASSERT_EQ(fit->coefficients.size(), 2u);
    EXPECT_NEAR(fit->coefficients[0], 0.5, 1e-9) << c.kind;
    EXPECT_NEAR(fit->coefficients[1], 2, 1e-9) << c.kind;
    EXPECT_NEAR(fit->correlation, 1, 1e-12);
  }
}

TEST(LeastSquaresTest, SkipsWhatTheModelCannotTakeAndRefusesTooLittle) {
  // Gaps and, for the power form, values whose logarithm is undefined.
  util::Result<LeastSquaresFit> fit = FitLeastSquares(std::vector<double>{-1, 0, 1, 2, NAN, 4},
                                                      std::vector<double>{1, 1, 3, 12, 5, -1}, {FitModel::kPower, 1});
  ASSERT_TRUE(fit.ok()) << fit.error();
  EXPECT_EQ(fit->pointsUsed, 2);
  EXPECT_EQ(fit->pointsSkipped, 4);
  EXPECT_NEAR(fit->coefficients[1], 2, 1e-12);  // 3 x^2 through (1, 3), (2, 12)

  const struct {
    std::vector<double> x, y;
    FitRequest request;
    const char* error;
  } bad[] = {
      {{1, 2}, {1, 2}, {FitModel::kPolynomial, 2}, "needs at least 3 points, has 2"},
      {{1, 1, 1, 2}, {1, 2, 3, 4}, {FitModel::kPolynomial, 2}, "the points do not determine it"},
      {{2, 2, 2}, {1, 2, 3}, {FitModel::kPolynomial, 1}, "the points do not determine it"},
      {{1, 2}, {-1, -2}, {FitModel::kExponential, 1}, "needs at least 2 points, has 0"},
      {{1, 2}, {1, 2}, {FitModel::kPolynomial, 6}, "a polynomial's degree is 1 to 5"},
  };
  for (const auto& c : bad) {
    util::Result<LeastSquaresFit> f = FitLeastSquares(c.x, c.y, c.request);
    ASSERT_FALSE(f.ok());
    EXPECT_EQ(f.error().substr(0, std::string(c.error).size()), c.error) << f.error();
  }
}

// Least squares in exact rational arithmetic: the normal equations of
// the power basis solved by Gaussian elimination.
std::vector<mpq_class> ExactFit(const std::vector<double>& x, const std::vector<double>& y, int degree) {
  const int n = degree + 1;
  std::vector<std::vector<mpq_class>> a(n, std::vector<mpq_class>(n + 1, 0));
  for (size_t i = 0; i < x.size(); ++i) {
    std::vector<mpq_class> power(2 * n, 1);
    for (int k = 1; k < 2 * n; ++k) power[k] = power[k - 1] * mpq_class(x[i]);
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c) a[r][c] += power[r + c];
      a[r][n] += power[r] * mpq_class(y[i]);
    }
  }
  for (int k = 0; k < n; ++k) {
    int pivot = k;
    while (a[pivot][k] == 0) ++pivot;
    std::swap(a[k], a[pivot]);
    for (int r = 0; r < n; ++r) {
      if (r == k || a[r][k] == 0) continue;
      const mpq_class f = a[r][k] / a[k][k];
      for (int c = k; c <= n; ++c) a[r][c] -= f * a[k][c];
    }
  }
  std::vector<mpq_class> p(n);
  for (int k = 0; k < n; ++k) p[k] = a[k][n] / a[k][k];
  return p;
}

mpq_class Evaluate(const std::vector<mpq_class>& p, const mpq_class& x) {
  mpq_class v = 0;
  for (size_t k = p.size(); k-- > 0;) v = v * x + p[k];
  return v;
}

TEST(LeastSquaresTest, OffsetXKeepsTheCurveAndRAgainstExactLeastSquares) {
  // Far from 0 (1e8, time stamps near 1.7e9), exact and noisy data, as far
  // as doubles in the power basis can hold such a curve at all; the
  // curve the stored doubles describe, evaluated exactly, against the exact
  // least-squares curve at every point.
  const struct {
    double offset;
    int degree;
    double (*f)(int i);
  } cases[] = {
      {1e8, 2, [](int i) { return (i - 500.0) * (i - 500.0); }},
      {1.7e9, 2, [](int i) { return 3 + i / 2.0; }},
      {1.7e9, 1, [](int i) { return 3 + i / 2.0 + (i % 7) * 0.25; }},
      {1e5, 3, [](int i) { return std::sin(i / 100.0) * 1e3 + (i % 3); }},
  };
  for (const auto& c : cases) {
    std::vector<double> x, y;
    for (int i = 0; i < 1000; ++i) x.push_back(c.offset + i), y.push_back(c.f(i));
    util::Result<LeastSquaresFit> fit = FitLeastSquares(x, y, {FitModel::kPolynomial, c.degree});
    ASSERT_TRUE(fit.ok()) << c.offset << ": " << fit.error();
    std::vector<mpq_class> stored;
    for (double v : fit->coefficients) stored.emplace_back(v);
    const std::vector<mpq_class> exact = ExactFit(x, y, c.degree);
    const auto [lo, hi] = std::minmax_element(y.begin(), y.end());
    const mpq_class tolerance = mpq_class(*hi - *lo) * mpq_class(1, 1000000);
    mpq_class worst = 0, ssRes = 0, ssTot = 0, mean = 0;
    for (double v : y) mean += mpq_class(v);
    mean /= static_cast<long>(y.size());
    for (size_t i = 0; i < x.size(); ++i) {
      mpq_class off = Evaluate(stored, mpq_class(x[i])) - Evaluate(exact, mpq_class(x[i]));
      if (abs(off) > worst) worst = abs(off);
      const mpq_class r = mpq_class(y[i]) - Evaluate(exact, mpq_class(x[i]));
      ssRes += r * r;
      ssTot += (mpq_class(y[i]) - mean) * (mpq_class(y[i]) - mean);
    }
    EXPECT_LE(worst, tolerance) << c.offset << " degree " << c.degree << ": off by " << worst.get_d();
    const double exactR = std::sqrt(mpq_class(1 - ssRes / ssTot).get_d());
    EXPECT_NEAR(fit->correlation, exactR, 1e-7) << c.offset << " degree " << c.degree;
  }
}

TEST(LeastSquaresTest, SaysWhenTheStoredDoublesCannotHoldTheCurve) {
  // y = 3x + 2 + noise at x = 1e6 .. 1e6 + 100: up to degree 3 the power
  // basis holds the curve; from degree 4 the constant term alone is too
  // large for its last bit. The measure is what an exact evaluation of
  // the stored doubles against exact least squares finds.
  std::vector<double> x, y;
  for (int i = 0; i < 200; ++i) {
    x.push_back(1e6 + i * 0.5);
    y.push_back(3 * x.back() + 2 + ((i * 7919) % 1000) / 1000.0 - 0.5);
  }
  const double yRange = *std::max_element(y.begin(), y.end()) - *std::min_element(y.begin(), y.end());
  for (int degree = 1; degree <= 5; ++degree) {
    util::Result<LeastSquaresFit> fit = FitLeastSquares(x, y, {FitModel::kPolynomial, degree});
    ASSERT_TRUE(fit.ok()) << fit.error();
    std::vector<mpq_class> stored;
    for (double v : fit->coefficients) stored.emplace_back(v);
    const std::vector<mpq_class> exact = ExactFit(x, y, degree);
    mpq_class worst = 0;
    for (double v : x)
      worst = std::max<mpq_class>(worst, abs(Evaluate(stored, mpq_class(v)) - Evaluate(exact, mpq_class(v))));
    EXPECT_EQ(fit->StoredCurveStrays(), degree >= 4) << degree << ": off by " << worst.get_d();
    // The grid over the X range sees at least what the points see, and
    // the points see most of it.
    EXPECT_GE(fit->storedCurveError, worst.get_d() * 0.999 - yRange * 1e-12) << degree;
    EXPECT_LE(fit->storedCurveError, worst.get_d() * 1.5 + yRange * 1e-9) << degree;
    EXPECT_EQ(fit->xLo, 1e6);
    EXPECT_EQ(fit->xHi, 1e6 + 99.5);
  }
  // Constant Y is fitted exactly, and far from 0 still.
  util::Result<LeastSquaresFit> flat =
      FitLeastSquares(std::vector<double>{1.7e9, 1.7e9 + 3600, 1.7e9 + 7200, 1.7e9 + 9000},
                      std::vector<double>{0.1, 0.1, 0.1, 0.1}, {FitModel::kPolynomial, 3});
  ASSERT_TRUE(flat.ok()) << flat.error();
  EXPECT_FALSE(flat->StoredCurveStrays()) << flat->storedCurveError;
}

TEST(LeastSquaresTest, ModelNames) {
  for (std::string name : {"poly1", "POLY5", "power", "exp", "log"}) {
    std::optional<FitRequest> r = ParseFitModel(name);
    ASSERT_TRUE(r) << name;
    std::string lower;
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(c)));
    EXPECT_EQ(FitModelName(*r), lower);
  }
  for (const char* name : {"poly0", "poly6", "poly", "poly12", "linear", ""}) {
    EXPECT_FALSE(ParseFitModel(name)) << name;
  }
}

TEST(LeastSquaresTest, StoresTheResultWhereTheAddInsReadIt) {
  pc98::Memory memory;
  state::HostSegment segment(memory, 0x2000);
  segment.FillDefaults();
  addinrt::FitResultView result = segment.fitResult();
  result.set_coefficient(7, 9.5);  // left over from an earlier fit
  result.set_fitReal152(1.25);     // a fit setting
  LeastSquaresFit fit;
  fit.fitKind = 2;
  fit.coefficients = {1, -2, 0.5};
  fit.correlation = 1;
  StoreFitResult(result, fit);
  EXPECT_EQ(result.fitKind(), 2);
  EXPECT_EQ(result.coefficientCount(), 3);
  EXPECT_EQ(result.coefficient(1), -2);
  EXPECT_EQ(result.coefficient(7), 0);
  EXPECT_EQ(result.correlation(), 1);
  EXPECT_EQ(result.fitReal152(), 1.25);
}

}  // namespace
}  // namespace graph
