// The whole kxhost process, start to exit: running FITLEGEND on a state
// with a fit result beside dumping the same state.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/kxhost_process.h"
#include "bench/process_clock.h"
#include "bench/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using bench::Kxhost;
using bench::RunKxhost;

// A state with a fit result for FITLEGEND to turn into a legend string.
const bench::ScratchDir& StateDir() {
  static const bench::ScratchDir dir("kxhost");
  static const bool made = [] {
    RunKxhost({"--state", (dir / "fit.state").string(), "set", "fitResult.fitKind=0", "fitResult.coefficientCount=3",
               "fitResult.coefficients[0]=1", "fitResult.coefficients[1]=-2", "fitResult.coefficients[2]=0.5",
               "fitResult.correlation=0.99"});
    return true;
  }();
  (void)made;
  return dir;
}

// Times whole runs of kxhost on a fresh copy of the state each time.
void TimeRuns(benchmark::State& state, const std::vector<std::string>& command) {
  const bench::ScratchDir& dir = StateDir();
  if (!fs::exists(Kxhost()) || !fs::exists(dir / "fit.state")) {
    state.SkipWithError("kxhost is not built");
    return;
  }
  const fs::path work = dir / "work.state";
  std::vector<std::string> args = {"--state", work.string(), "--drive", "A=" + dir.path().string()};
  args.insert(args.end(), command.begin(), command.end());
  bench::ProcessClock clock(state);
  for (auto _ : state) {
    fs::copy_file(dir / "fit.state", work, fs::copy_options::overwrite_existing);
    if (!clock.Run(bench::KxhostArgs(args))) break;
  }
}

void KxhostRunFitlegend(benchmark::State& state) { TimeRuns(state, {"run", "fitlegend", "--keys", "<CR>x"}); }
BENCHMARK(KxhostRunFitlegend)->Name("kxhost/ours")->UseManualTime()->Unit(benchmark::kMillisecond);

void KxhostDump(benchmark::State& state) { TimeRuns(state, {"dump"}); }
BENCHMARK(KxhostDump)->Name("kxhost/peer")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
