#include "graph/fit_curve.h"

#include <gmpxx.h>
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <vector>

#include "graph/least_squares.h"
#include "state/host_segment.h"

namespace graph {
namespace {

class FitCurveTest : public ::testing::Test {
 protected:
  void SetUp() override { segment_.FillDefaults(); }
  // FitResult holding kind and coefficients, and the function it describes.
  FitFunction Function(int16_t kind, const std::vector<double>& p) {
    const addinrt::FitResultView r = segment_.fitResult();
    r.set_fitKind(kind);
    r.set_coefficientCount(static_cast<int16_t>(p.size()));
    for (size_t k = 0; k < p.size(); ++k) r.set_coefficient(static_cast<int>(k), p[k]);
    std::optional<FitFunction> f = FitFunctionOf(r);
    EXPECT_TRUE(f);
    return f ? *f : FitFunction{};
  }
  pc98::Memory memory_;
  state::HostSegment segment_{memory_, 0x2000};
};

TEST_F(FitCurveTest, APolynomialIsTheExactValueOfItsDoublesRoundedOnce) {
  const struct {
    const char* what;
    std::vector<double> p;
    double from, to;
  } cases[] = {
      // Fitted to a day of hourly time stamps: terms near 1e19 that cancel
      // to a few hundred.
      {"time stamps", {6418208419.99184, -7.69388949472076, 2.26226552062789e-09}, 1.7e9, 1.7e9 + 199 * 3600},
      {"poly5 at 1e6",
       {9.09350609595376e+21, -4.54652518850454e+16, 90925946781.1493, -90921.3899927059, 0.0454584167023767,
        -9.09122770172845e-09},
       1e6,
       1e6 + 100},
      {"far out", {1e30, -3e15, 2.5, -1e-15, 7e-31}, 1e15, 1.0000001e15},
      {"negative X", {-4, 0.25, 3, -1.5, 1e-3, 2e-7}, -3e7, -2.9e7},
      {"near 0", {1, -2, 0.5}, -1, 1},
  };
  for (const auto& c : cases) {
    const FitFunction f = Function(static_cast<int16_t>(c.p.size() - 1), c.p);
    for (int i = 0; i <= 100; ++i) {
      const double x = c.from + (c.to - c.from) * i / 100;
      mpq_class exact = 0;
      for (size_t k = c.p.size(); k-- > 0;) exact = exact * mpq_class(x) + mpq_class(c.p[k]);
      const std::optional<double> got = f.at(x);
      ASSERT_TRUE(got) << c.what;
      const double want = exact.get_d();
      EXPECT_LE(std::fabs(*got - want), std::fabs(want) * 0x1p-52 + 1e-300) << c.what << " at " << x;
    }
  }
  // Beyond a double's range there is no point, not an infinity.
  EXPECT_FALSE(Function(2, {1, 1, 1}).at(1e200));
}

TEST_F(FitCurveTest, ExponentialPowerAndLogarithmicFormsHoldFarFromZero) {
  // A line in the exponent whose terms cancel: X near a time stamp.
  const struct {
    int16_t kind;
    double p0, p1, x;
  } cases[] = {
      {addinrt::fit_kind::kExponential, -4700.123456789, 2.7647e-6, 1.7e9 + 12345},
      {addinrt::fit_kind::kExponential, 0.5, 2, 3},
      {addinrt::fit_kind::kPower, -74431.75, 3500.25, 1.7e9 + 777},
      {addinrt::fit_kind::kLogarithmic, -3.2e7, 1.5e6, 1.7e9 + 99},
  };
  for (const auto& c : cases) {
    const FitFunction f = Function(c.kind, {c.p0, c.p1});
    const std::optional<double> got = f.at(c.x);
    ASSERT_TRUE(got) << c.kind;
    const __float128 x = c.x, p0 = c.p0, p1 = c.p1;
    const __float128 want = c.kind == addinrt::fit_kind::kExponential ? expq(p0 + p1 * x)
                            : c.kind == addinrt::fit_kind::kPower     ? expq(p0 + p1 * logq(x))
                                                                      : p0 + p1 * logq(x);
    EXPECT_LE(std::fabs(*got - static_cast<double>(want)), std::fabs(static_cast<double>(want)) * 1e-13)
        << c.kind << " at " << c.x;
  }
  EXPECT_FALSE(Function(addinrt::fit_kind::kLogarithmic, {1, 1}).at(0));
  EXPECT_FALSE(Function(addinrt::fit_kind::kPower, {1, 1}).at(-2));
}

TEST_F(FitCurveTest, TheHostsLastFitHoldsWhileFitResultIsThatFit) {
  Function(2, {1, 2, 3});
  const FittedEntry fitted = FittedEntry::Of(4, segment_.fitResult());
  EXPECT_TRUE(fitted.Describes(segment_.fitResult()));
  segment_.fitResult().set_coefficient(1, 2.5);  // an add-in or `set` put another there
  EXPECT_FALSE(fitted.Describes(segment_.fitResult()));
  EXPECT_FALSE(FittedEntry{}.Describes(segment_.fitResult()));
}

}  // namespace
}  // namespace graph
