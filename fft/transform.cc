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

PreparedPoints PreparePoints(int readCount, DataKind kind, PointArray& realPart, PointArray& imagPart) {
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

namespace {

// Two doubles that go through the arithmetic side by side, lane by lane as
// they would one at a time.
using Pair = double __attribute__((vector_size(16)));

template <class V>
inline V Load(const double* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class V>
inline void Store(double* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}

// The first stage: C[2q] = A[q] + A[q+h], C[2q+1] = A[q] - A[q+h].
void FirstStage(const double* ar, const double* ai, double* cr, double* ci, int h) {
  int q = 0;
  if (h % 2 == 0) {
    for (; q < h; q += 2) {
      for (int part = 0; part < 2; ++part) {
        const double* a = part == 0 ? ar : ai;
        double* c = part == 0 ? cr : ci;
        const Pair x = Load<Pair>(a + q);
        const Pair y = Load<Pair>(a + q + h);
        const Pair sum = x + y;
        const Pair diff = x - y;
        Store(c + 2 * q, Pair(__builtin_shufflevector(sum, diff, 0, 2)));
        Store(c + 2 * q + 2, Pair(__builtin_shufflevector(sum, diff, 1, 3)));
      }
    }
  }
  for (; q < h; ++q) {
    cr[2 * q] = ar[q] + ar[q + h];
    ci[2 * q] = ai[q] + ai[q + h];
    cr[2 * q + 1] = ar[q] - ar[q + h];
    ci[2 * q + 1] = ai[q] - ai[q + h];
  }
}

// Butterflies j .. j + lanes - 1 of group l = k * g: t = A[l+j],
// u = A[l+j+h] * W[j*c], C[2l+j] = t + u, C[2l+g+j] = t - u; on the last
// stage each result then times the scale f.
template <class V, bool kScaled>
inline void Butterflies(const double* sr, const double* si, double* dr, double* di, const double* wr, const double* wi,
                        int l, int j, int g, int h, double f) {
  const V w_re = Load<V>(wr + j);
  const V w_im = Load<V>(wi + j);
  const V t_re = Load<V>(sr + l + j);
  const V t_im = Load<V>(si + l + j);
  const V a_re = Load<V>(sr + l + j + h);
  const V a_im = Load<V>(si + l + j + h);
  const V u_re = a_re * w_re - a_im * w_im;
  const V u_im = a_re * w_im + a_im * w_re;
  V c0_re = t_re + u_re, c0_im = t_im + u_im;
  V c1_re = t_re - u_re, c1_im = t_im - u_im;
  if constexpr (kScaled) {
    c0_re *= f;
    c0_im *= f;
    c1_re *= f;
    c1_im *= f;
  }
  Store(dr + 2 * l + j, c0_re);
  Store(di + 2 * l + j, c0_im);
  Store(dr + 2 * l + g + j, c1_re);
  Store(di + 2 * l + g + j, c1_im);
}

// One further stage of g groups (g even) of c butterflies from S into D.
// S and D may be the same arrays on the last stage only (c = 1): there each
// butterfly writes back just the two places it read.
template <bool kScaled>
void Stage(const double* sr, const double* si, double* dr, double* di, const double* wr, const double* wi, int g, int c,
           int h, double f) {
  for (int k = 0; k < c; ++k) {
    const int l = k * g;
    for (int j = 0; j < g; j += 2) Butterflies<Pair, kScaled>(sr, si, dr, di, wr, wi, l, j, g, h, f);
  }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The same stage four lanes wide, on processors that have them.
#define FFT_WIDE_STAGES 1
template <bool kScaled>
__attribute__((target("avx"))) void WideStage(const double* sr, const double* si, double* dr, double* di,
                                              const double* wr, const double* wi, int g, int c, int h, double f) {
  using Quad = double __attribute__((vector_size(32)));
  for (int k = 0; k < c; ++k) {
    const int l = k * g;
    for (int j = 0; j < g; j += 4) {
      Quad w_re, w_im, t_re, t_im, a_re, a_im;
      std::memcpy(&w_re, wr + j, sizeof(Quad));
      std::memcpy(&w_im, wi + j, sizeof(Quad));
      std::memcpy(&t_re, sr + l + j, sizeof(Quad));
      std::memcpy(&t_im, si + l + j, sizeof(Quad));
      std::memcpy(&a_re, sr + l + j + h, sizeof(Quad));
      std::memcpy(&a_im, si + l + j + h, sizeof(Quad));
      const Quad u_re = a_re * w_re - a_im * w_im;
      const Quad u_im = a_re * w_im + a_im * w_re;
      Quad c0_re = t_re + u_re, c0_im = t_im + u_im;
      Quad c1_re = t_re - u_re, c1_im = t_im - u_im;
      if constexpr (kScaled) {
        c0_re *= f;
        c0_im *= f;
        c1_re *= f;
        c1_im *= f;
      }
      std::memcpy(dr + 2 * l + j, &c0_re, sizeof(Quad));
      std::memcpy(di + 2 * l + j, &c0_im, sizeof(Quad));
      std::memcpy(dr + 2 * l + g + j, &c1_re, sizeof(Quad));
      std::memcpy(di + 2 * l + g + j, &c1_im, sizeof(Quad));
    }
  }
}

bool wideAllowed = true;

bool HaveWideStages() {
  static const bool have = __builtin_cpu_supports("avx");
  return have && wideAllowed;
}
#endif

template <bool kScaled>
void AnyStage(const double* sr, const double* si, double* dr, double* di, const double* wr, const double* wi, int g,
              int c, int h, double f) {
#ifdef FFT_WIDE_STAGES
  if (g % 4 == 0 && HaveWideStages()) {
    WideStage<kScaled>(sr, si, dr, di, wr, wi, g, c, h, f);
    return;
  }
#endif
  Stage<kScaled>(sr, si, dr, di, wr, wi, g, c, h, f);
}

}  // namespace

void FftTransform(PointArray& realPart, PointArray& imagPart, PointArray& realOut, PointArray& imagOut, int order,
                  TwiddleTables& tables) {
  const int n = RoundToInt(std::exp(order * std::log(2.0)));
  const int h = n / 2;
  tables.Prepare(n);
  const double f = 1.0 / std::sqrt(static_cast<double>(n));
  double* const outRe = realOut.data();
  double* const outIm = imagOut.data();

  if (h == 0) {
    outRe[0] = realPart[0];
    outIm[0] = imagPart[0];
  }
  FirstStage(realPart.data(), imagPart.data(), outRe, outIm, h);
  if (order < 2) {
    for (int q = 0; q < n; ++q) {
      outRe[q] *= f;
      outIm[q] *= f;
    }
    return;
  }

  // Each stage reads the last one's result and writes the other pair of
  // arrays; the last stage, scaled, always writes the output arrays.
  double* sr = outRe;
  double* si = outIm;
  double* dr = realPart.data();
  double* di = imagPart.data();
  int g = 1;
  for (int s = 2; s <= order; ++s) {
    g *= 2;
    const int c = h / g;
    const double* const wr = tables.stageCos(g);
    const double* const wi = tables.stageSin(g);
    if (s < order) {
      AnyStage<false>(sr, si, dr, di, wr, wi, g, c, h, f);
      std::swap(sr, dr);
      std::swap(si, di);
    } else {
      AnyStage<true>(sr, si, outRe, outIm, wr, wi, g, c, h, f);
    }
  }
}

void AllowWideStages([[maybe_unused]] bool allow) {
#ifdef FFT_WIDE_STAGES
  wideAllowed = allow;
#endif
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
  for (int g = 2; g < n; g *= 2) {
    const int c = h / g;
    for (int j = 0; j < g; ++j) {
      stageCos_[g - 2 + j] = cos_[j * c];
      stageSin_[g - 2 + j] = sin_[j * c];
    }
  }
  n_ = n;
}

}  // namespace fft
