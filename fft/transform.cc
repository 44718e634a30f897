#include "fft/transform.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace fft {

namespace {

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Pascal's Round: halves away from zero.
int RoundToInt(double x) { return static_cast<int>(std::lround(x)); }

}  // namespace

PreparedPoints PreparePoints(int readCount, DataKind kind, PointArray& realPart,
                             PointArray& imagPart) {
  PreparedPoints p;
  if (readCount <= 0) {
    p.warning = PrepareWarning::kNoData;
    return p;
  }
  if (readCount > kMaxPoints) readCount = kMaxPoints;
  if (kind == DataKind::kReal) {
    for (int i = 0; i < readCount; ++i) imagPart[i] = 0.0;
  }
  p.pointCount = readCount;
  if (!IsPowerOfTwo(readCount)) {
    p.warning = PrepareWarning::kNotPowerOfTwo;
    p.pointCount = 1;
    while (p.pointCount < readCount) p.pointCount *= 2;
  }
  for (int i = readCount; i < p.pointCount; ++i) {
    realPart[i] = 0.0;
    imagPart[i] = 0.0;
  }
  p.order = RoundToInt(std::log(static_cast<double>(p.pointCount)) / std::log(2.0));
  p.hasData = true;
  return p;
}

void FftTransform(PointArray& realPart, PointArray& imagPart, PointArray& realOut,
                  PointArray& imagOut, int order, TwiddleTables& tables) {
  const int n = RoundToInt(std::exp(order * std::log(2.0)));
  const int h = n / 2;
  tables.Prepare(n);
  const double* const wr = tables.cosTable().data();
  const double* const wi = tables.sinTable().data();

  // Each stage reads the last one's result and writes the other pair of
  // arrays; the result ends in the output arrays.
  double* sr = realOut.data();
  double* si = imagOut.data();
  double* dr = realPart.data();
  double* di = imagPart.data();
  {
    const double* const ar = realPart.data();
    const double* const ai = imagPart.data();
    if (h == 0) {
      sr[0] = ar[0];
      si[0] = ai[0];
    }
    for (int q = 0; q < h; ++q) {
      sr[2 * q] = ar[q] + ar[q + h];
      si[2 * q] = ai[q] + ai[q + h];
      sr[2 * q + 1] = ar[q] - ar[q + h];
      si[2 * q + 1] = ai[q] - ai[q + h];
    }
  }

  int g = 1;
  for (int s = 2; s <= order; ++s) {
    g *= 2;
    const int c = h / g;
    auto butterfly = [&](int j, int k) {
      const int l = k * g;
      const double w_re = wr[j * c];
      const double w_im = wi[j * c];
      const double t_re = sr[l + j];
      const double t_im = si[l + j];
      const double a_re = sr[l + j + h];
      const double a_im = si[l + j + h];
      const double u_re = a_re * w_re - a_im * w_im;
      const double u_im = a_re * w_im + a_im * w_re;
      dr[2 * l + j] = t_re + u_re;
      di[2 * l + j] = t_im + u_im;
      dr[2 * l + g + j] = t_re - u_re;
      di[2 * l + g + j] = t_im - u_im;
    };
    // The order of the butterflies does not change their results: run the
    // longer index innermost.
    if (c >= g) {
      for (int j = 0; j < g; ++j)
        for (int k = 0; k < c; ++k) butterfly(j, k);
    } else {
      for (int k = 0; k < c; ++k)
        for (int j = 0; j < g; ++j) butterfly(j, k);
    }
    std::swap(sr, dr);
    std::swap(si, di);
  }
  if (sr != realOut.data()) {
    std::memcpy(realOut.data(), sr, sizeof(double) * n);
    std::memcpy(imagOut.data(), si, sizeof(double) * n);
  }

  const double f = 1.0 / std::sqrt(static_cast<double>(n));
  double* const cr = realOut.data();
  double* const ci = imagOut.data();
  for (int q = 0; q < n; ++q) {
    cr[q] *= f;
    ci[q] *= f;
  }
}

void TwiddleTables::Prepare(int n) {
  if (n == n_) return;
  const int h = n / 2;
  const double delta = -6.283185307179586 / n;
  for (int q = 0; q < h; ++q) {
    const double angle = q * delta;
    cos_[q] = std::cos(angle);
    sin_[q] = std::sin(angle);
  }
  n_ = n;
}

}  // namespace fft
