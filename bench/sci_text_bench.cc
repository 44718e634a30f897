// SciText(x, 23) beside std::to_chars in scientific form with 14 digits
// after the point (the same 15 significant digits), on a million doubles.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "addinrt/runtime.h"

namespace {

// Random bit patterns: every sign and magnitude, not only [0, 1).
const std::vector<double>& MillionDoubles() {
  static const std::vector<double> values = [] {
    std::vector<double> v;
    v.reserve(1000000);
    std::mt19937_64 rng(23);
    while (v.size() < 1000000) {
      const uint64_t bits = rng();
      double x;
      std::memcpy(&x, &bits, sizeof x);
      if (std::isfinite(x)) v.push_back(x);
    }
    return v;
  }();
  return values;
}

void SciTextOurs(benchmark::State& state) {
  const std::vector<double>& values = MillionDoubles();
  for (auto _ : state) {
    for (double x : values) {
      std::string text = addinrt::SciText(x, 23);
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(SciTextOurs)->Name("scitext/ours")->Unit(benchmark::kMillisecond);

void SciTextPeer(benchmark::State& state) {
  const std::vector<double>& values = MillionDoubles();
  char buf[48];
  for (auto _ : state) {
    for (double x : values) {
      auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
      benchmark::DoNotOptimize(r.ptr);
      benchmark::DoNotOptimize(buf);
    }
  }
  state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(SciTextPeer)->Name("scitext/peer")->Unit(benchmark::kMillisecond);

}  // namespace
