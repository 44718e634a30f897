// The host's graph and fit of a 10^7-line file, whole processes, beside
// the tools a user would take instead: gnuplot for the SVG and the text
// graph, awk summing one column for the fit. The peak memory and the
// SVG's size go to the file named by KX_BENCH_FIGURES for the report.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/scratch_dir.h"
#include "bench/spawn.h"

namespace {

namespace fs = std::filesystem;

// KX_BENCH_KXHOST names another build's kxhost, for figures before a change.
const fs::path& HostBinary() {
  static const fs::path path = std::getenv("KX_BENCH_KXHOST") ? fs::path(std::getenv("KX_BENCH_KXHOST"))
                                                              : fs::path(KX_BINARY_DIR) / "kxhost";
  return path;
}

void Figure(const std::string& key, double value) {
  if (const char* path = std::getenv("KX_BENCH_FIGURES")) std::ofstream(path, std::ios::app) << key << " " << value << "\n";
}

// Two columns of `lines` lines, about 19 bytes each.
void WriteData(const fs::path& path, int lines) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::vector<char> buf(1 << 20);
  size_t used = 0;
  unsigned noise = 12345;
  for (int i = 0; i < lines; ++i) {
    noise = noise * 1103515245u + 12345u;
    const double y = std::sin(i * 1e-4) + (noise >> 16) / 65536.0 * 0.2;
    if (used + 64 > buf.size()) std::fwrite(buf.data(), 1, used, f), used = 0;
    used += static_cast<size_t>(std::snprintf(buf.data() + used, 64, "%.3f %.6f\n", i * 0.001, y));
  }
  std::fwrite(buf.data(), 1, used, f);
  std::fclose(f);
}

// A state whose one entry is FILE (on drive A:, the scratch folder).
void MakeState(const bench::ScratchDir& dir, const std::string& state, const std::string& file) {
  bench::Spawn({HostBinary().string(), "--state", (dir / state).string(), "--drive", "A=" + dir.path().string(),
                "set", "dataFileTable.count=1", "dataFileTable.entries[1].path=A:\\" + file,
                "dataFileTable.entries[1].xColumn=1", "dataFileTable.entries[1].yColumn=2",
                "dataFileTable.entries[1].entryStepLines=1", "dataFileTable.entries[1].entryFinalLine=-1"});
}

const bench::ScratchDir& Dir() {
  static const bench::ScratchDir dir("graph");
  static const bool made = [] {
    WriteData(dir / "BIG.DAT", 10000000);
    WriteData(dir / "MID.DAT", 1000000);
    MakeState(dir, "plot.state", "BIG.DAT");
    MakeState(dir, "fit.state", "BIG.DAT");
    MakeState(dir, "mid.state", "MID.DAT");
    return true;
  }();
  (void)made;
  return dir;
}

std::vector<std::string> Host(const std::string& state, std::vector<std::string> command) {
  const bench::ScratchDir& dir = Dir();
  std::vector<std::string> args = {HostBinary().string(), "--state", (dir / state).string(), "--drive",
                                   "A=" + dir.path().string()};
  args.insert(args.end(), command.begin(), command.end());
  return args;
}

std::vector<std::string> Gnuplot(const std::string& terminal, const std::string& output) {
  const bench::ScratchDir& dir = Dir();
  return {"gnuplot", "-e", "set terminal " + terminal + "; set output '" + output + "'; plot '" +
                               (dir / "BIG.DAT").string() + "' using 1:2 with lines"};
}

// Times `args` per iteration; `after` sees each run.
template <class After>
void Time(benchmark::State& state, const std::vector<std::string>& args, After after) {
  for (auto _ : state) {
    const bench::ProcessRun run = bench::Spawn(args);
    if (run.status != 0) {
      state.SkipWithError((args[0] + " exit " + std::to_string(run.status)).c_str());
      break;
    }
    state.SetIterationTime(run.seconds);
    after(run);
  }
}

void Nothing(const bench::ProcessRun&) {}

// `args` run by kx_peak_memory; its peak memory in MiB, or -1.
double PeakMiB(const std::vector<std::string>& args) {
  const fs::path file = Dir() / "peak.txt";
  std::vector<std::string> wrapped = {(fs::path(KX_BINARY_DIR) / "bench" / "kx_peak_memory").string(),
                                      file.string()};
  wrapped.insert(wrapped.end(), args.begin(), args.end());
  if (bench::Spawn(wrapped).status != 0) return -1;
  double kib = -1;
  std::ifstream(file) >> kib;
  return kib < 0 ? -1 : kib / 1024.0;
}

void SvgOurs(benchmark::State& state) {
  const fs::path svg = Dir() / "ours.svg";
  Time(state, Host("plot.state", {"plot", "--out", svg.string()}), [&](const bench::ProcessRun&) {
    Figure("svgsize", static_cast<double>(fs::file_size(svg)) / (1024.0 * 1024.0));
  });
}
BENCHMARK(SvgOurs)->Name("graphsvg/ours")->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void SvgPeer(benchmark::State& state) {
  Time(state, Gnuplot("svg", (Dir() / "gnuplot.svg").string()), Nothing);
}
BENCHMARK(SvgPeer)->Name("graphsvg/peer")->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// The peak memory of the plot, 10^7 and 10^6 lines: reported, not timed.
void PeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    Figure("plotmem10m", PeakMiB(Host("plot.state", {"plot", "--out", (Dir() / "peak.svg").string()})));
    Figure("plotmem1m", PeakMiB(Host("mid.state", {"plot", "--out", (Dir() / "mid.svg").string()})));
  }
}
BENCHMARK(PeakMemory)->Name("graphmem/check")->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

void TextOurs(benchmark::State& state) { Time(state, Host("plot.state", {"plot", "--text"}), Nothing); }
BENCHMARK(TextOurs)->Name("graphtext/ours")->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void TextPeer(benchmark::State& state) { Time(state, Gnuplot("dumb 80 25", "/dev/null"), Nothing); }
BENCHMARK(TextPeer)->Name("graphtext/peer")->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void FitOurs(benchmark::State& state) { Time(state, Host("fit.state", {"fit", "1", "poly3"}), Nothing); }
BENCHMARK(FitOurs)->Name("graphfit/ours")->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void FitPeer(benchmark::State& state) {
  Time(state, {"awk", "{s+=$2} END {print s}", (Dir() / "BIG.DAT").string()}, Nothing);
}
BENCHMARK(FitPeer)->Name("graphfit/peer")->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace
