// One CALC run, the whole kxhost process, in a drive folder of 10,000 names
// that are not 8.3 (each with an alias) beside the same run in a folder of
// 10,000 8.3 names.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/kxhost_process.h"
#include "bench/process_clock.h"
#include "bench/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kNames = 10000;

std::string LongName(int i) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "measurement run %05d.dat", i);
  return buf;
}

std::string ShortName(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "M%07d.DAT", i);
  return buf;
}

// A folder of data made before the run: its time set back an hour, as the
// machine keeps what it read of a folder only once the folder has settled.
void Age(const fs::path& dir) {
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) return;
  const timespec times[2] = {{0, UTIME_OMIT}, {st.st_mtim.tv_sec - 3600, 0}};
  ::utimensat(AT_FDCWD, dir.c_str(), times, 0);
}

// The folder of `kNames` small data files named by `name`, made once.
const bench::ScratchDir& Folder(const std::string& label, std::string (*name)(int)) {
  static std::map<std::string, std::unique_ptr<bench::ScratchDir>> made;
  std::unique_ptr<bench::ScratchDir>& dir = made[label];
  if (!dir) {
    dir = std::make_unique<bench::ScratchDir>(label);
    for (int i = 0; i < kNames; ++i) std::ofstream(*dir / name(i), std::ios::binary) << "1 2\r\n";
  }
  return *dir;
}

void CalcRuns(benchmark::State& state, const char* label, std::string (*name)(int)) {
  if (!fs::exists(bench::Kxhost())) {
    state.SkipWithError("kxhost is not built");
    return;
  }
  const bench::ScratchDir& dir = Folder(label, name);
  // CALC: the cursor starts on the item that writes; it ends without drawing.
  const std::vector<std::string> args = {"--drive", "A=" + dir.path().string(), "run", "calc", "--keys", "<CR>Y"};
  if (!fs::exists(dir / "$CALC$.DAT")) {  // its output file there from a run before
    bench::RunKxhost(args);
    Age(dir.path());
  }
  bench::ProcessClock clock(state);
  for (auto _ : state)
    if (!clock.Run(bench::KxhostArgs(args))) break;
}
BENCHMARK_CAPTURE(CalcRuns, long, "long_names", LongName)
    ->Name("folder/ours")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CalcRuns, short, "short_names", ShortName)
    ->Name("folder/peer")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
