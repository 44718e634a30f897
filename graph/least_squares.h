#ifndef GRAPH_LEAST_SQUARES_H_
#define GRAPH_LEAST_SQUARES_H_

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "addinrt/fit_result.h"
#include "util/status.h"

namespace graph {

// The models the host fits. A polynomial's fit kind (addinrt::fit_kind) is
// its degree, 1 .. 5 here; the add-ins read its terms from
// coefficientCount = degree + 1.
enum class FitModel { kPolynomial, kPower, kExponential, kLogarithmic };
constexpr int kMaxPolynomialDegree = addinrt::fit_kind::kLastPolynomial;

struct FitRequest {
  FitModel model = FitModel::kPolynomial;
  int degree = 1;  // polynomials only, 1..5
};

// "poly1" .. "poly5", "power", "exp", "log" (any case).
std::optional<FitRequest> ParseFitModel(std::string_view name);
std::string FitModelName(const FitRequest& request);

struct LeastSquaresFit {
  int16_t fitKind = addinrt::fit_kind::kNone;
  std::vector<double> coefficients;  // p0, p1, ...
  double correlation = 0;
  int pointsUsed = 0;
  int pointsSkipped = 0;  // gaps, and values the model's logarithms cannot take
  // The ranges of the values fitted (the logarithms where the model takes
  // them), and how far at most, over that X range, the curve the stored
  // doubles describe strays from the curve solved for.
  double xLo = 0, xHi = 0, yLo = 0, yHi = 0;
  double storedCurveError = 0;
  // The doubles cannot hold the curve: they stray from it by more than a
  // thousandth of the data's Y range (the best doubles are stored anyway).
  bool StoredCurveStrays() const;
};

// Least squares over a stream of points, one pass, memory independent of
// their number. Points are taken in blocks, each shifted to its middle and
// scaled by a power of two before its sums are formed; the blocks' sums are
// carried into one frame in extended precision. The solve happens in that
// frame, centred and scaled on the data, so X values far from 0 (time
// stamps) lose nothing; the coefficients are then carried back to the
// power basis in quadruple precision, each rounding absorbed by the lower
// terms, so the stored doubles describe the fitted curve as nearly as
// doubles in the power basis can; what they still miss is measured.
//
// Polynomial: y = p0 + p1 x + ... + pd x^d; r is the multiple correlation
// sqrt(1 - SSres/SStot), signed like p1 for a straight line.
// Power y = exp(p0 + p1 ln x), exponential y = exp(p0 + p1 x) and
// logarithmic y = p0 + p1 ln x are fitted as straight lines through the
// logarithms, and r is the correlation of those; points with x <= 0 (power,
// logarithmic) or y <= 0 (power, exponential) are skipped, as are
// non-finite values. When every y is the same the fit is exact and r is 1.
class FitAccumulator {
 public:
  explicit FitAccumulator(const FitRequest& request);
  FitAccumulator(FitAccumulator&&) noexcept;
  FitAccumulator& operator=(FitAccumulator&&) noexcept;
  ~FitAccumulator();

  // Inline for a reader's loop: a polynomial's finite point goes into the
  // block as it stands, everything else the longer way.
  void Add(double x, double y) {
    if (asIs_ && std::isfinite(x) && std::isfinite(y)) {
      u_[filled_] = x;
      v_[filled_] = y;
      if (++filled_ == kBlock) Flush();
      return;
    }
    AddOther(x, y);
  }
  // Takes the sums of another accumulator of the same request.
  void Merge(FitAccumulator& other);
  util::Result<LeastSquaresFit> Solve();

 private:
  static constexpr size_t kBlock = 1024;
  struct Sums;
  void AddOther(double x, double y);
  void Flush();  // the block's sums into the total
  std::unique_ptr<Sums> sums_;
  double* u_ = nullptr;  // the block being filled, held by sums_
  double* v_ = nullptr;
  size_t filled_ = 0;
  bool asIs_ = false;  // a polynomial: no logarithms taken
};

util::Result<LeastSquaresFit> FitLeastSquares(std::span<const double> x, std::span<const double> y,
                                              const FitRequest& request);

// fitKind, coefficientCount, coefficients and correlation; the coefficients
// the fit does not use are cleared, the fit settings are left alone.
void StoreFitResult(const addinrt::FitResultView& result, const LeastSquaresFit& fit);

}  // namespace graph

#endif  // GRAPH_LEAST_SQUARES_H_
