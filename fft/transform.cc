#include "fft/transform.h"

#include <cmath>
#include <cstring>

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
  double* const ar = realPart.data();
  double* const ai = imagPart.data();
  double* const cr = realOut.data();
  double* const ci = imagOut.data();
  double* const wr = tables.cosTable.data();
  double* const wi = tables.sinTable.data();

  const int n = RoundToInt(std::exp(order * std::log(2.0)));
  const int h = n / 2;
  const double delta = -6.283185307179586 / n;
  for (int q = 0; q < h; ++q) {
    const double angle = q * delta;
    wr[q] = std::cos(angle);
    wi[q] = std::sin(angle);
  }

  if (h == 0) {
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
    g *= 2;
    const int c = h / g;
    std::memcpy(ar, cr, sizeof(double) * n);
    std::memcpy(ai, ci, sizeof(double) * n);
    for (int j = 0; j < g; ++j) {
      const double w_re = wr[j * c];
      const double w_im = wi[j * c];
      for (int k = 0; k < c; ++k) {
        const int l = k * g;
        const double t_re = ar[l + j];
        const double t_im = ai[l + j];
        const double a_re = ar[l + j + h];
        const double a_im = ai[l + j + h];
        const double u_re = a_re * w_re - a_im * w_im;
        const double u_im = a_re * w_im + a_im * w_re;
        cr[2 * l + j] = t_re + u_re;
        ci[2 * l + j] = t_im + u_im;
        cr[2 * l + g + j] = t_re - u_re;
        ci[2 * l + g + j] = t_im - u_im;
      }
    }
  }

  const double f = 1.0 / std::sqrt(static_cast<double>(n));
  for (int q = 0; q < n; ++q) {
    cr[q] *= f;
    ci[q] *= f;
  }
}

}  // namespace fft
