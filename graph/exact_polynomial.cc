#include "graph/exact_polynomial.h"

#include <cmath>
#include <vector>

namespace graph {
namespace {

// Error-free transformations: a + b = s + e and a * b = p + e exactly.
inline void TwoSum(double a, double b, double& s, double& e) {
  s = a + b;
  const double bv = s - a;
  e = (a - (s - bv)) + (b - bv);
}
inline void FastTwoSum(double a, double b, double& s, double& e) {  // |a| >= |b|
  s = a + b;
  e = b - (s - a);
}
inline void TwoProduct(double a, double b, double& p, double& e) {
  p = a * b;
  e = std::fma(a, b, -p);
}

// Expansions: their components in increasing magnitude, no two
// overlapping, zeros dropped.
using Expansion = std::vector<double>;

Expansion Scaled(const Expansion& e, double b) {
  Expansion h;
  if (e.empty()) return h;
  double q, t, big, low;
  TwoProduct(e[0], b, q, low);
  if (low != 0) h.push_back(low);
  for (size_t i = 1; i < e.size(); ++i) {
    TwoProduct(e[i], b, big, t);
    double sum;
    TwoSum(q, t, sum, low);
    if (low != 0) h.push_back(low);
    FastTwoSum(big, sum, q, low);
    if (low != 0) h.push_back(low);
  }
  if (q != 0) h.push_back(q);
  return h;
}

Expansion Plus(const Expansion& e, double b) {
  Expansion h;
  double q = b;
  for (double c : e) {
    double low;
    TwoSum(q, c, q, low);
    if (low != 0) h.push_back(low);
  }
  if (q != 0) h.push_back(q);
  return h;
}

// The same value in as few components as it takes.
Expansion Compressed(const Expansion& e) {
  if (e.empty()) return e;
  std::vector<double> g(e.size());
  size_t bottom = e.size() - 1;
  double q = e.back();
  for (size_t i = e.size() - 1; i-- > 0;) {
    double sum, low;
    FastTwoSum(q, e[i], sum, low);
    if (low != 0) {
      g[bottom--] = sum;
      q = low;
    } else {
      q = sum;
    }
  }
  g[bottom] = q;
  Expansion h;
  for (size_t i = bottom + 1; i < g.size(); ++i) {
    double sum, low;
    FastTwoSum(g[i], q, sum, low);
    if (low != 0) h.push_back(low);
    q = sum;
  }
  h.push_back(q);
  return h;
}

}  // namespace

double ExactPolynomial(std::span<const double> p, double x) {
  if (p.empty()) return 0;
  if (!std::isfinite(x)) return NAN;
  Expansion v = {p.back()};
  for (size_t k = p.size() - 1; k-- > 0;) {
    v = Compressed(Plus(Scaled(v, x), p[k]));
    for (double c : v) {
      if (!std::isfinite(c)) return NAN;
    }
  }
  if (v.empty()) return 0;
  // The largest component of a compressed expansion is its value within
  // a unit in its last place; the rest refine the rounding.
  double sum = 0;
  for (double c : v) sum += c;
  return sum;
}

}  // namespace graph
