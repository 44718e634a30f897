#ifndef BENCH_KXHOST_PROCESS_H_
#define BENCH_KXHOST_PROCESS_H_

// The kxhost binary of this build, run as a whole process.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/spawn.h"

namespace bench {

inline const std::filesystem::path& Kxhost() {
  static const std::filesystem::path path = std::filesystem::path(KX_BINARY_DIR) / "kxhost";
  return path;
}

// Runs kxhost with `args`, its output to /dev/null; the exit status or -1.
inline int RunKxhost(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {Kxhost().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return Spawn(argv).status;
}

// One timed run as the iteration's time; false (and the benchmark skipped
// with the exit status) when kxhost fails.
inline bool TimeKxhostRun(benchmark::State& state, const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  const int status = RunKxhost(args);
  const auto end = std::chrono::steady_clock::now();
  state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  if (status == 0) return true;
  state.SkipWithError(("kxhost exit " + std::to_string(status)).c_str());
  return false;
}

}  // namespace bench

#endif  // BENCH_KXHOST_PROCESS_H_
