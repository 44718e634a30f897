#include "graph/least_squares.h"

#include <cmath>

#include <gtest/gtest.h>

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
      {FitModel::kPower, kFitKindPower, [](double v) { return std::exp(0.5 + 2 * std::log(v)); }},
      {FitModel::kExponential, kFitKindExponential, [](double v) { return std::exp(0.5 + 2 * v); }},
      {FitModel::kLogarithmic, kFitKindLogarithmic, [](double v) { return 0.5 + 2 * std::log(v); }},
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
