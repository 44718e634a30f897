// What every kxhost command pays before it does anything: `kxhost
// --version`, start to exit, beside a trivial C++ program that prints one
// line (libstdc++ loaded and started, nothing else).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/kxhost_process.h"
#include "bench/process_clock.h"

namespace {

void StartOurs(benchmark::State& state) {
  bench::ProcessClock clock(state);
  for (auto _ : state)
    if (!clock.Run(bench::KxhostArgs({"--version"}))) break;
}
BENCHMARK(StartOurs)->Name("start/ours")->UseManualTime()->Unit(benchmark::kMillisecond);

void StartPeer(benchmark::State& state) {
  bench::ProcessClock clock(state);
  const std::string trivial = (std::filesystem::path(KX_BINARY_DIR) / "bench" / "kx_trivial").string();
  for (auto _ : state)
    if (!clock.Run({trivial})) break;
}
BENCHMARK(StartPeer)->Name("start/peer")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
