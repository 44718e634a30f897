#include "graph/least_squares.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace graph {
namespace {

// Solves min |A p - b| for the m x n matrix A (column-major) by Householder
// QR. The columns are scaled to unit length first, so polynomial terms of
// very different sizes stay well conditioned. False when A has not full
// column rank.
bool SolveLeastSquares(std::vector<std::vector<double>> a, std::vector<double> b,
                       std::vector<double>& p) {
  const size_t n = a.size(), m = b.size();
  std::vector<double> scale(n, 1.0);
  for (size_t j = 0; j < n; ++j) {
    double norm = 0;
    for (double v : a[j]) norm = std::hypot(norm, v);
    if (norm == 0) return false;
    scale[j] = norm;
    for (double& v : a[j]) v /= norm;
  }
  std::vector<double> diag(n);
  for (size_t k = 0; k < n; ++k) {
    double norm = 0;
    for (size_t i = k; i < m; ++i) norm = std::hypot(norm, a[k][i]);
    // Scaled columns have length 1: what is left of one is its part that
    // the earlier columns do not already give.
    if (norm < 1e-12) return false;
    const double alpha = a[k][k] > 0 ? -norm : norm;
    a[k][k] -= alpha;  // v = x - alpha e1, kept in place of the column
    double vv = 0;
    for (size_t i = k; i < m; ++i) vv += a[k][i] * a[k][i];
    auto reflect = [&](std::vector<double>& c) {
      double dot = 0;
      for (size_t i = k; i < m; ++i) dot += a[k][i] * c[i];
      const double f = 2 * dot / vv;
      for (size_t i = k; i < m; ++i) c[i] -= f * a[k][i];
    };
    for (size_t j = k + 1; j < n; ++j) reflect(a[j]);
    reflect(b);
    diag[k] = alpha;
  }
  p.assign(n, 0);
  for (size_t k = n; k-- > 0;) {
    double s = b[k];
    for (size_t j = k + 1; j < n; ++j) s -= a[j][k] * p[j];
    p[k] = s / diag[k];
  }
  for (size_t j = 0; j < n; ++j) p[j] /= scale[j];
  return true;
}

double Polynomial(const std::vector<double>& p, double x) {
  double v = 0;
  for (size_t k = p.size(); k-- > 0;) v = v * x + p[k];
  return v;
}

// Fits a polynomial of the degree to (u, v) and fills the fit's
// coefficients and correlation.
util::Status FitPolynomial(const std::vector<double>& u, const std::vector<double>& v, int degree,
                           LeastSquaresFit& out) {
  const size_t terms = static_cast<size_t>(degree) + 1;
  out.pointsUsed = static_cast<int>(u.size());
  if (u.size() < terms) {
    return util::Status::Error("needs at least " + std::to_string(terms) + " points, has " +
                               std::to_string(u.size()));
  }
  std::vector<std::vector<double>> a(terms, std::vector<double>(u.size()));
  for (size_t i = 0; i < u.size(); ++i) {
    double power = 1;
    for (size_t k = 0; k < terms; ++k, power *= u[i]) a[k][i] = power;
  }
  if (!SolveLeastSquares(std::move(a), v, out.coefficients)) {
    return util::Status::Error("the points do not determine it (too few different X values)");
  }
  double mean = 0;
  for (double w : v) mean += w;
  mean /= static_cast<double>(v.size());
  double ssTot = 0, ssRes = 0;
  for (size_t i = 0; i < u.size(); ++i) {
    ssTot += (v[i] - mean) * (v[i] - mean);
    const double r = v[i] - Polynomial(out.coefficients, u[i]);
    ssRes += r * r;
  }
  double r = ssTot == 0 ? 1.0 : std::sqrt(std::clamp(1.0 - ssRes / ssTot, 0.0, 1.0));
  if (degree == 1 && out.coefficients[1] < 0) r = -r;
  out.correlation = r;
  return {};
}

}  // namespace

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
  LeastSquaresFit out;
  const bool logX = request.model == FitModel::kPower || request.model == FitModel::kLogarithmic;
  const bool logY = request.model == FitModel::kPower || request.model == FitModel::kExponential;
  std::vector<double> u, v;
  const size_t n = std::min(x.size(), y.size());
  for (size_t i = 0; i < n; ++i) {
    if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || (logX && x[i] <= 0) ||
        (logY && y[i] <= 0)) {
      ++out.pointsSkipped;
      continue;
    }
    u.push_back(logX ? std::log(x[i]) : x[i]);
    v.push_back(logY ? std::log(y[i]) : y[i]);
  }
  if (request.model == FitModel::kPolynomial) {
    if (request.degree < 1 || request.degree > kMaxPolynomialDegree) {
      return util::Status::Error("a polynomial's degree is 1 to 5");
    }
    if (util::Status s = FitPolynomial(u, v, request.degree, out); !s.ok()) return s;
    out.fitKind = static_cast<int16_t>(request.degree);
    return out;
  }
  if (util::Status s = FitPolynomial(u, v, 1, out); !s.ok()) return s;
  out.fitKind = request.model == FitModel::kPower         ? kFitKindPower
                : request.model == FitModel::kExponential ? kFitKindExponential
                                                          : kFitKindLogarithmic;
  return out;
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
