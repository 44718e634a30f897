// FftTransform on 1024 points beside FFTW's planned transform of the same
// size (execute only).

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "fft/transform.h"

namespace {

constexpr int kOrder = 10;
constexpr int kN = 1 << kOrder;

void RandomPoints(fft::PointArray& re, fft::PointArray& im) {
  std::mt19937_64 rng(1024);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  for (int i = 0; i < kN; ++i) {
    re[i] = d(rng);
    im[i] = d(rng);
  }
}

void FftTransformOurs(benchmark::State& state) {
  fft::PointArray inRe, inIm, re, im, outRe, outIm;
  RandomPoints(inRe, inIm);
  fft::TwiddleTables tables;
  for (auto _ : state) {
    // The transform uses its input as work space: every call starts from
    // the same points, as the add-in's does from freshly read ones.
    re = inRe;
    im = inIm;
    fft::FftTransform(re, im, outRe, outIm, kOrder, tables);
    benchmark::DoNotOptimize(outRe.data());
    benchmark::DoNotOptimize(outIm.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(FftTransformOurs)->Name("fft/ours");

void FftTransformFftw(benchmark::State& state) {
  fftw_complex* in = fftw_alloc_complex(kN);
  fftw_complex* out = fftw_alloc_complex(kN);
  fftw_plan plan = fftw_plan_dft_1d(kN, in, out, FFTW_FORWARD, FFTW_MEASURE);
  fft::PointArray re, im;
  RandomPoints(re, im);  // after planning: FFTW_MEASURE overwrites `in`
  fftw_complex* source = fftw_alloc_complex(kN);
  for (int i = 0; i < kN; ++i) {
    source[i][0] = re[i];
    source[i][1] = im[i];
  }
  for (auto _ : state) {
    // The same copy-in as ours, so both sides do the same work.
    std::copy(&source[0][0], &source[0][0] + 2 * kN, &in[0][0]);
    fftw_execute(plan);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  fftw_destroy_plan(plan);
  fftw_free(source);
  fftw_free(out);
  fftw_free(in);
}
BENCHMARK(FftTransformFftw)->Name("fft/peer");

// Not timed against anything: ours must agree with FFTW up to rounding
// (scaled by 1/sqrt(N)), or the figures above compare different work.
void FftAgreesWithFftw(benchmark::State& state) {
  fft::PointArray re, im, outRe, outIm;
  RandomPoints(re, im);
  fftw_complex* in = fftw_alloc_complex(kN);
  fftw_complex* out = fftw_alloc_complex(kN);
  fftw_plan plan = fftw_plan_dft_1d(kN, in, out, FFTW_FORWARD, FFTW_ESTIMATE);
  for (int i = 0; i < kN; ++i) {
    in[i][0] = re[i];
    in[i][1] = im[i];
  }
  fftw_execute(plan);
  fft::TwiddleTables tables;
  fft::FftTransform(re, im, outRe, outIm, kOrder, tables);
  const double f = 1.0 / std::sqrt(static_cast<double>(kN));
  double worst = 0;
  for (int k = 0; k < kN; ++k) {
    worst = std::max(worst, std::abs(outRe[k] - out[k][0] * f));
    worst = std::max(worst, std::abs(outIm[k] - out[k][1] * f));
  }
  fftw_destroy_plan(plan);
  fftw_free(out);
  fftw_free(in);
  if (worst > 1e-12) state.SkipWithError("FftTransform differs from FFTW");
  for (auto _ : state) {
  }
  char label[64];
  std::snprintf(label, sizeof label, "largest difference %.3g", worst);
  state.SetLabel(label);
}
BENCHMARK(FftAgreesWithFftw)->Name("fft/check")->Iterations(1);

}  // namespace
