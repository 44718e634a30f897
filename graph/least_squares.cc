#include "graph/least_squares.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace graph {
namespace {

// Sums and the solve in extended precision; the carry back to the power
// basis in quadruple precision where the compiler has it.
using Wide = long double;
#ifdef __SIZEOF_FLOAT128__
using Quad = __float128;
#else
using Quad = long double;
#endif

constexpr int kMaxPower = 2 * kMaxPolynomialDegree;

constexpr int Binomial(int n, int k) {
  int r = 1;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

// Binomial(n, k) for the powers the sums take, as Reframe looks them up.
constexpr auto kBinomials = [] {
  std::array<std::array<int, kMaxPower + 1>, kMaxPower + 1> t{};
  for (int n = 0; n <= kMaxPower; ++n) {
    for (int k = 0; k <= n; ++k) t[n][k] = Binomial(n, k);
  }
  return t;
}();

// The smallest power of two at or above x (1 for 0 or what is not finite).
double Pow2AtLeast(double x) {
  if (!(x > 0) || !std::isfinite(x)) return 1;
  int e = 0;
  const double m = std::frexp(x, &e);
  return m == 0.5 ? x : std::ldexp(1.0, e);
}

// value = centre + scale * w; the scale a power of two, so dividing by it
// is exact.
struct Frame {
  double centre = 0, scale = 1;
  // The frame whose w runs over -1..1 on [lo, hi].
  static Frame Over(double lo, double hi) { return {lo / 2 + hi / 2, Pow2AtLeast(hi / 2 - lo / 2)}; }
  bool Holds(double lo, double hi) const { return lo >= centre - scale && hi <= centre + scale; }
};

// Sums of w^k q^l over points in frames (fu for x, fv for y): l = 0 for
// k up to 2d, l = 1 for k up to d, l = 2 for k = 0: what the normal
// equations and the residual need.
struct Grid {
  Wide s[kMaxPower + 1][3] = {};
};

bool Needed(int k, int l, int degree) {
  return (l == 0 && k <= 2 * degree) || (l == 1 && k <= degree) || (l == 2 && k == 0);
}

// The sums of `in`, taken in frames (fu1, fv1), in frames (fu2, fv2).
Grid Reframe(const Grid& in, const Frame& fu1, const Frame& fv1, const Frame& fu2, const Frame& fv2, int degree) {
  const Wide alpha = static_cast<Wide>(fu1.scale) / fu2.scale;
  const Wide beta = (static_cast<Wide>(fu1.centre) - fu2.centre) / fu2.scale;
  const Wide gamma = static_cast<Wide>(fv1.scale) / fv2.scale;
  const Wide delta = (static_cast<Wide>(fv1.centre) - fv2.centre) / fv2.scale;
  Wide aPow[kMaxPower + 1], bPow[kMaxPower + 1], gPow[3], dPow[3];
  aPow[0] = bPow[0] = gPow[0] = dPow[0] = 1;
  for (int i = 1; i <= kMaxPower; ++i) aPow[i] = aPow[i - 1] * alpha, bPow[i] = bPow[i - 1] * beta;
  for (int i = 1; i < 3; ++i) gPow[i] = gPow[i - 1] * gamma, dPow[i] = dPow[i - 1] * delta;
  Grid out;
  for (int k = 0; k <= kMaxPower; ++k) {
    for (int l = 0; l < 3; ++l) {
      if (!Needed(k, l, degree)) continue;
      Wide sum = 0;
      for (int j = 0; j <= k; ++j) {
        for (int m = 0; m <= l; ++m) {
          sum += kBinomials[k][j] * kBinomials[l][m] * aPow[j] * bPow[k - j] * gPow[m] * dPow[l - m] * in.s[j][m];
        }
      }
      out.s[k][l] = sum;
    }
  }
  return out;
}

using BlockGrid = double[kMaxPower + 1][3];

// A block's sums in its frames, w = (u - cu) / su and q = (v - cv) / sv.
// Any degree, dividing: for a frame whose reciprocal is no double.
void BlockSums(const double* u, const double* v, size_t n, const Frame& fu, const Frame& fv, int degree, BlockGrid& s) {
  const int top = 2 * degree;
  for (size_t i = 0; i < n; ++i) {
    const double w = (u[i] - fu.centre) / fu.scale, q = (v[i] - fv.centre) / fv.scale;
    double power = 1;
    for (int k = 0; k <= top; ++k, power *= w) {
      s[k][0] += power;
      if (k <= degree) s[k][1] += power * q;
    }
    s[0][2] += q * q;
  }
}

// The same for one degree, unrolled, multiplying by the scales'
// reciprocals (exact, as the scales are powers of two): the same sums,
// bit for bit, each in a register of its own.
template <int kDegree>
void BlockSums(const double* u, const double* v, size_t n, const Frame& fu, const Frame& fv, double iu, double iv,
               BlockGrid& s) {
  double s0[2 * kDegree + 1] = {}, s1[kDegree + 1] = {}, s2 = 0;
  const double cu = fu.centre, cv = fv.centre;
  for (size_t i = 0; i < n; ++i) {
    const double w = (u[i] - cu) * iu, q = (v[i] - cv) * iv;
    double power = 1;
#pragma GCC unroll 16
    for (int k = 0; k <= 2 * kDegree; ++k, power *= w) {
      s0[k] += power;
      if (k <= kDegree) s1[k] += power * q;
    }
    s2 += q * q;
  }
  for (int k = 0; k <= 2 * kDegree; ++k) s[k][0] = s0[k];
  for (int k = 0; k <= kDegree; ++k) s[k][1] = s1[k];
  s[0][2] = s2;
}

}  // namespace

struct FitAccumulator::Sums {
  FitRequest request;
  int degree = 1;
  bool logX = false, logY = false;
  double u[kBlock], v[kBlock];  // the block being filled
  // What the blocks so far add up to.
  bool any = false;
  Frame fu, fv;
  double loU = 0, hiU = 0, loV = 0, hiV = 0;
  Grid grid;
  int64_t used = 0, skipped = 0;
  std::vector<double> distinct;  // different X values, as many as the model has terms

  size_t terms() const { return static_cast<size_t>(degree) + 1; }

  void Note(double x) {
    if (distinct.size() < terms() && std::find(distinct.begin(), distinct.end(), x) == distinct.end()) {
      distinct.push_back(x);
    }
  }

  // Adds sums taken in frames (bu, bv) over the ranges given.
  void Take(const Grid& g, const Frame& bu, const Frame& bv, double lu, double hu, double lv, double hv) {
    if (!any) {
      any = true;
      grid = g, fu = bu, fv = bv;
      loU = lu, hiU = hu, loV = lv, hiV = hv;
      return;
    }
    loU = std::min(loU, lu), hiU = std::max(hiU, hu);
    loV = std::min(loV, lv), hiV = std::max(hiV, hv);
    if (!fu.Holds(loU, hiU) || !fv.Holds(loV, hiV)) {
      const Frame nu = fu.Holds(loU, hiU) ? fu : Frame::Over(loU, hiU);
      const Frame nv = fv.Holds(loV, hiV) ? fv : Frame::Over(loV, hiV);
      grid = Reframe(grid, fu, fv, nu, nv, degree);
      fu = nu, fv = nv;
    }
    const Grid moved = Reframe(g, bu, bv, fu, fv, degree);
    for (int k = 0; k <= kMaxPower; ++k) {
      for (int l = 0; l < 3; ++l) grid.s[k][l] += moved.s[k][l];
    }
  }

  // The first n points of the block into the sums.
  void Flush(size_t n) {
    if (n == 0) return;
    used += static_cast<int64_t>(n);
    // Only while the model's terms have not yet seen as many different X.
    for (size_t i = 0; i < n && distinct.size() < terms(); ++i) Note(u[i]);
    double lu = u[0], hu = u[0], lv = v[0], hv = v[0];
    for (size_t i = 1; i < n; ++i) {
      lu = std::min(lu, u[i]), hu = std::max(hu, u[i]);
      lv = std::min(lv, v[i]), hv = std::max(hv, v[i]);
    }
    const Frame bu = Frame::Over(lu, hu), bv = Frame::Over(lv, hv);
    double s[kMaxPower + 1][3] = {};
    const double iu = 1 / bu.scale, iv = 1 / bv.scale;
    if (!std::isfinite(iu) || !std::isfinite(iv)) {
      BlockSums(u, v, n, bu, bv, degree, s);
    } else {
      switch (degree) {
        case 1: BlockSums<1>(u, v, n, bu, bv, iu, iv, s); break;
        case 2: BlockSums<2>(u, v, n, bu, bv, iu, iv, s); break;
        case 3: BlockSums<3>(u, v, n, bu, bv, iu, iv, s); break;
        case 4: BlockSums<4>(u, v, n, bu, bv, iu, iv, s); break;
        default: BlockSums<5>(u, v, n, bu, bv, iu, iv, s); break;
      }
    }
    Grid g;
    for (int k = 0; k <= kMaxPower; ++k) {
      for (int l = 0; l < 3; ++l) g.s[k][l] = s[k][l];
    }
    Take(g, bu, bv, lu, hu, lv, hv);
  }
};

FitAccumulator::FitAccumulator(const FitRequest& request) : sums_(std::make_unique<Sums>()) {
  sums_->request = request;
  sums_->degree = request.model == FitModel::kPolynomial ? std::clamp(request.degree, 1, kMaxPolynomialDegree) : 1;
  sums_->logX = request.model == FitModel::kPower || request.model == FitModel::kLogarithmic;
  sums_->logY = request.model == FitModel::kPower || request.model == FitModel::kExponential;
  u_ = sums_->u;
  v_ = sums_->v;
  asIs_ = !sums_->logX && !sums_->logY;
}

FitAccumulator::FitAccumulator(FitAccumulator&&) noexcept = default;
FitAccumulator& FitAccumulator::operator=(FitAccumulator&&) noexcept = default;
FitAccumulator::~FitAccumulator() = default;

void FitAccumulator::AddOther(double x, double y) {
  Sums& s = *sums_;
  if (!std::isfinite(x) || !std::isfinite(y) || (s.logX && x <= 0) || (s.logY && y <= 0)) {
    ++s.skipped;
    return;
  }
  const double u = s.logX ? std::log(x) : x, v = s.logY ? std::log(y) : y;
  if (!std::isfinite(u) || !std::isfinite(v)) {
    ++s.skipped;
    return;
  }
  u_[filled_] = u;
  v_[filled_] = v;
  if (++filled_ == kBlock) Flush();
}

void FitAccumulator::Flush() {
  sums_->Flush(filled_);
  filled_ = 0;
}

void FitAccumulator::Merge(FitAccumulator& other) {
  Sums& s = *sums_;
  other.Flush();
  Sums& o = *other.sums_;
  s.used += o.used;
  s.skipped += o.skipped;
  for (double x : o.distinct) s.Note(x);
  if (o.any) s.Take(o.grid, o.fu, o.fv, o.loU, o.hiU, o.loV, o.hiV);
}

util::Result<LeastSquaresFit> FitAccumulator::Solve() {
  Flush();
  Sums& s = *sums_;
  const FitRequest& request = s.request;
  if (request.model == FitModel::kPolynomial && (request.degree < 1 || request.degree > kMaxPolynomialDegree)) {
    return util::Status::Error("a polynomial's degree is 1 to 5");
  }
  LeastSquaresFit out;
  out.pointsUsed = static_cast<int>(std::min<int64_t>(s.used, INT32_MAX));
  out.pointsSkipped = static_cast<int>(std::min<int64_t>(s.skipped, INT32_MAX));
  const int degree = s.degree;
  const size_t terms = s.terms();
  if (static_cast<size_t>(s.used) < terms) {
    return util::Status::Error("needs at least " + std::to_string(terms) + " points, has " + std::to_string(s.used));
  }
  if (s.distinct.size() < terms) {
    return util::Status::Error("the points do not determine it (too few different X values)");
  }

  // The normal equations in the frame, each row and column scaled by its
  // diagonal, solved by Cholesky.
  const Grid& g = s.grid;
  std::vector<std::vector<Wide>> a(terms, std::vector<Wide>(terms));
  std::vector<Wide> b(terms), d(terms);
  for (size_t i = 0; i < terms; ++i) d[i] = std::sqrt(g.s[2 * i][0]);
  for (size_t i = 0; i < terms; ++i) {
    for (size_t j = 0; j < terms; ++j) a[i][j] = g.s[i + j][0] / (d[i] * d[j]);
    b[i] = g.s[i][1] / d[i];
  }
  for (size_t k = 0; k < terms; ++k) {
    Wide pivot = a[k][k];
    for (size_t m = 0; m < k; ++m) pivot -= a[k][m] * a[k][m];
    // What is left of a unit column once the earlier ones are taken out.
    if (!(pivot > 1e-15L)) {
      return util::Status::Error("the points do not determine it (the X values lie too close together)");
    }
    a[k][k] = std::sqrt(pivot);
    for (size_t i = k + 1; i < terms; ++i) {
      Wide v = a[i][k];
      for (size_t m = 0; m < k; ++m) v -= a[i][m] * a[k][m];
      a[i][k] = v / a[k][k];
    }
  }
  std::vector<Wide> c(terms);
  for (size_t i = 0; i < terms; ++i) {
    Wide v = b[i];
    for (size_t m = 0; m < i; ++m) v -= a[i][m] * c[m];
    c[i] = v / a[i][i];
  }
  for (size_t i = terms; i-- > 0;) {
    Wide v = c[i];
    for (size_t m = i + 1; m < terms; ++m) v -= a[m][i] * c[m];
    c[i] = v / a[i][i];
  }
  Wide fitted = 0;  // a . b, the part of the sum of squares the fit explains
  for (size_t i = 0; i < terms; ++i) fitted += c[i] * b[i], c[i] /= d[i];

  const Wide n = g.s[0][0], sy = g.s[0][1], syy = g.s[0][2];
  const Wide ssTot = syy - sy * sy / n, ssRes = syy - fitted;
  Wide r = ssTot <= 0 ? 1.0L : std::sqrt(std::clamp<Wide>(1 - ssRes / ssTot, 0, 1));
  if (degree == 1 && c[1] < 0) r = -r;
  out.correlation = static_cast<double>(r);

  // y = cv + sv * sum c_k z^k with z = (u - cu) / su, carried to
  // sum p_j u^j from the top: each p_j rounded to a double and what it
  // then stands for taken out, so its rounding falls on the lower terms.
  std::vector<Quad> rest(terms);
  for (size_t i = 0; i < terms; ++i) rest[i] = static_cast<Quad>(s.fv.scale) * static_cast<Quad>(c[i]);
  rest[0] += s.fv.centre;
  const Quad cu = s.fu.centre, su = s.fu.scale;
  out.coefficients.assign(terms, 0);
  for (size_t j = terms; j-- > 0;) {
    Quad suPow = 1;
    for (size_t i = 0; i < j; ++i) suPow *= su;
    const double p = static_cast<double>(rest[j] / suPow);
    out.coefficients[j] = p;
    // p u^j = p sum_i C(j, i) cu^(j-i) su^i z^i
    Quad suI = 1;
    for (size_t i = 0; i <= j; ++i, suI *= su) {
      Quad cuPow = 1;
      for (size_t m = 0; m < j - i; ++m) cuPow *= cu;
      rest[i] -= static_cast<Quad>(p) * Binomial(static_cast<int>(j), static_cast<int>(i)) * cuPow * suI;
    }
  }
  // What is left in `rest` is the solved curve less the stored one, in z:
  // its largest size over the data.
  const Quad zLo = (static_cast<Quad>(s.loU) - cu) / su, zHi = (static_cast<Quad>(s.hiU) - cu) / su;
  constexpr int kSamples = 64;
  Quad worst = 0;
  for (int i = 0; i <= kSamples; ++i) {
    const Quad z = zLo + (zHi - zLo) * i / kSamples;
    Quad v = 0;
    for (size_t j = terms; j-- > 0;) v = v * z + rest[j];
    worst = std::max(worst, v < 0 ? -v : v);
  }
  out.storedCurveError = static_cast<double>(worst);
  out.xLo = s.loU, out.xHi = s.hiU, out.yLo = s.loV, out.yHi = s.hiV;

  out.fitKind = request.model == FitModel::kPolynomial    ? static_cast<int16_t>(degree)
                : request.model == FitModel::kPower       ? addinrt::fit_kind::kPower
                : request.model == FitModel::kExponential ? addinrt::fit_kind::kExponential
                                                          : addinrt::fit_kind::kLogarithmic;
  for (double v : out.coefficients) {
    if (!std::isfinite(v)) return util::Status::Error("the coefficients are beyond the range of a real");
  }
  return out;
}

bool LeastSquaresFit::StoredCurveStrays() const {
  const double size = std::max(std::fabs(yLo), std::fabs(yHi));
  return storedCurveError > (yHi - yLo) * 1e-3 && storedCurveError > size * 1e-12;
}

std::optional<FitRequest> ParseFitModel(std::string_view name) {
  std::string n;
  for (char c : name) n.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (n == "power") return FitRequest{FitModel::kPower, 1};
  if (n == "exp") return FitRequest{FitModel::kExponential, 1};
  if (n == "log") return FitRequest{FitModel::kLogarithmic, 1};
  if (n.size() == 5 && n.rfind("poly", 0) == 0 && n[4] >= '1' && n[4] <= '0' + kMaxPolynomialDegree) {
    return FitRequest{FitModel::kPolynomial, n[4] - '0'};
  }
  return std::nullopt;
}

std::string FitModelName(const FitRequest& request) {
  switch (request.model) {
    case FitModel::kPolynomial: return "poly" + std::to_string(request.degree);
    case FitModel::kPower: return "power";
    case FitModel::kExponential: return "exp";
    case FitModel::kLogarithmic: return "log";
  }
  return "";
}

util::Result<LeastSquaresFit> FitLeastSquares(std::span<const double> x, std::span<const double> y,
                                              const FitRequest& request) {
  FitAccumulator fit(request);
  const size_t n = std::min(x.size(), y.size());
  for (size_t i = 0; i < n; ++i) fit.Add(x[i], y[i]);
  return fit.Solve();
}

void StoreFitResult(const addinrt::FitResultView& result, const LeastSquaresFit& fit) {
  result.set_fitKind(fit.fitKind);
  result.set_coefficientCount(static_cast<int16_t>(fit.coefficients.size()));
  for (int k = 0; k < addinrt::FitResultView::kMaxCoefficients; ++k) {
    result.set_coefficient(k, k < static_cast<int>(fit.coefficients.size()) ? fit.coefficients[k] : 0.0);
  }
  result.set_correlation(fit.correlation);
}

}  // namespace graph
