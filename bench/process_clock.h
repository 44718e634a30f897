#ifndef BENCH_PROCESS_CLOCK_H_
#define BENCH_PROCESS_CLOCK_H_

// Whole processes as a benchmark's iterations (with UseManualTime): the
// wall time of each run is the iteration's time, and the CPU time of the
// children (user + sys, every thread) goes to the counter "cpu", seconds
// per iteration, which the report sets beside the wall time.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/spawn.h"

namespace bench {

class ProcessClock {
 public:
  explicit ProcessClock(benchmark::State& state) : state_(state) {}
  ~ProcessClock() { state_.counters["cpu"] = benchmark::Counter(cpu_, benchmark::Counter::kAvgIterations); }
  ProcessClock(const ProcessClock&) = delete;
  ProcessClock& operator=(const ProcessClock&) = delete;

  // One run of `args`, timed; false (and the benchmark skipped with the
  // exit status) when it fails.
  bool Run(const std::vector<std::string>& args, const std::string& out = "/dev/null") {
    const ProcessRun run = Spawn(args, out);
    state_.SetIterationTime(run.seconds);
    cpu_ += run.cpuSeconds;
    if (run.status == 0) return true;
    state_.SkipWithError((args[0] + " exit " + std::to_string(run.status)).c_str());
    return false;
  }

 private:
  benchmark::State& state_;
  double cpu_ = 0;
};

}  // namespace bench

#endif  // BENCH_PROCESS_CLOCK_H_
