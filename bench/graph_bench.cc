// The host's graph and fit of two-column files of 10^5, 10^6 and 10^7
// lines, whole processes, beside the tools a user would take instead:
// gnuplot for the SVG and the text graph, an awk cubic fit with the same
// sums for the fit; each on every core this process may use and again on
// two of them. At 10^7 lines the parse limit (kx_parse_limit: from_chars
// on every allowed core) runs too, for the CPU time the graph rows are
// held to. The peak memory and the SVG's size go to the file named by
// KX_BENCH_FIGURES for the report.

#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/kxhost_process.h"
#include "bench/process_clock.h"
#include "bench/scratch_dir.h"
#include "bench/spawn.h"

namespace {

namespace fs = std::filesystem;

void Figure(const std::string& key, double value) {
  if (const char* path = std::getenv("KX_BENCH_FIGURES"))
    std::ofstream(path, std::ios::app) << key << " " << value << "\n";
}

struct Size {
  const char* name;  // in the benchmark's name
  int lines;
  const char* file;
};
constexpr Size kSizes[] = {{"1e5", 100000, "S.DAT"}, {"1e6", 1000000, "M.DAT"}, {"1e7", 10000000, "BIG.DAT"}};
const Size& kLargest = kSizes[2];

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
  bench::Spawn(
      bench::KxhostArgs({"--state", (dir / state).string(), "--drive", "A=" + dir.path().string(), "set",
                         "dataFileTable.count=1", "dataFileTable.entries[1].path=A:\\" + file,
                         "dataFileTable.entries[1].xColumn=1", "dataFileTable.entries[1].yColumn=2",
                         "dataFileTable.entries[1].entryStepLines=1", "dataFileTable.entries[1].entryFinalLine=-1"}));
}

// The plot and the fit have states of their own: a fit stored in the
// plot's state would draw its curve too.
std::string PlotState(const Size& size) { return std::string("plot-") + size.name + ".state"; }
std::string FitState(const Size& size) { return std::string("fit-") + size.name + ".state"; }

const bench::ScratchDir& Dir() {
  static const bench::ScratchDir dir("graph");
  static const bool made = [] {
    for (const Size& size : kSizes) {
      WriteData(dir / size.file, size.lines);
      MakeState(dir, PlotState(size), size.file);
      MakeState(dir, FitState(size), size.file);
    }
    return true;
  }();
  (void)made;
  return dir;
}

// The first two cores this process may run on, as taskset's list; "" when
// it may run on fewer.
const std::string& TwoCores() {
  static const std::string list = [] {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    std::string found;
    int count = 0;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return found;
    for (int cpu = 0; cpu < CPU_SETSIZE && count < 2; ++cpu) {
      if (!CPU_ISSET(cpu, &allowed)) continue;
      found += (count++ ? "," : "") + std::to_string(cpu);
    }
    return count == 2 ? found : std::string();
  }();
  return list;
}

std::vector<std::string> Host(const std::string& state, const std::vector<std::string>& command) {
  const bench::ScratchDir& dir = Dir();
  std::vector<std::string> args = {"--state", (dir / state).string(), "--drive", "A=" + dir.path().string()};
  args.insert(args.end(), command.begin(), command.end());
  return bench::KxhostArgs(args);
}

std::vector<std::string> Gnuplot(const Size& size, const std::string& terminal, const std::string& output) {
  return {"gnuplot", "-e",
          "set terminal " + terminal + "; set output '" + output + "'; plot '" + (Dir() / size.file).string() +
              "' using 1:2 with lines"};
}

std::vector<std::string> AwkFit(const Size& size) {
  return {"awk", "-f", std::string(KX_SOURCE_DIR) + "/bench/poly3_fit.awk", (Dir() / size.file).string()};
}

std::vector<std::string> Limit(const char* mode, const Size& size) {
  return {(fs::path(KX_BINARY_DIR) / "bench" / "kx_parse_limit").string(), mode, (Dir() / size.file).string()};
}

// `args` timed per iteration, on two cores with `twoCores`; `after` sees
// the output file after the last run.
template <class After>
void Time(benchmark::State& state, std::vector<std::string> args, bool twoCores, const fs::path& out, After after) {
  if (twoCores) {
    if (TwoCores().empty()) {
      state.SkipWithError("this process may run on fewer than two cores");
      return;
    }
    args.insert(args.begin(), {"taskset", "-c", TwoCores()});
  }
  {
    bench::ProcessClock clock(state);
    for (auto _ : state)
      if (!clock.Run(args, out.string())) return;
  }
  after(state);
}

void Nothing(benchmark::State&) {}

// `args` run by kx_peak_memory; its peak memory in MiB, or -1.
double PeakMiB(const std::vector<std::string>& args) {
  const fs::path file = Dir() / "peak.txt";
  std::vector<std::string> wrapped = {(fs::path(KX_BINARY_DIR) / "bench" / "kx_peak_memory").string(), file.string()};
  wrapped.insert(wrapped.end(), args.begin(), args.end());
  if (bench::Spawn(wrapped).status != 0) return -1;
  double kib = -1;
  std::ifstream(file) >> kib;
  return kib < 0 ? -1 : kib / 1024.0;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// "fit 1 poly3: fitKind 3, coefficients p0 p1 p2 p3, r R, N points" and
// awk's "p0 p1 p2 p3 r n" as six numbers each; empty when not so.
std::vector<double> OurFit(const std::string& text) {
  double p[4], r, n;
  if (std::sscanf(text.c_str(), "fit 1 poly3: fitKind 3, coefficients %lf %lf %lf %lf, r %lf, %lf points", &p[0], &p[1],
                  &p[2], &p[3], &r, &n) != 6)
    return {};
  return {p[0], p[1], p[2], p[3], r, n};
}
std::vector<double> AwkFitResult(const std::string& text) {
  double p[4], r, n;
  if (std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf %lf", &p[0], &p[1], &p[2], &p[3], &r, &n) != 6) return {};
  return {p[0], p[1], p[2], p[3], r, n};
}

// The peer fit must be the same fit, or the figures compare different
// work: the same points, coefficients and r to 1e-6.
void FitAgrees(benchmark::State& state, const Size& size) {
  const fs::path ours = Dir() / (std::string("fit-") + size.name + ".ours"),
                 peer = Dir() / (std::string("fit-") + size.name + ".peer");
  for (auto _ : state) {
    bench::Spawn(Host(FitState(size), {"fit", "1", "poly3"}), ours.string());
    bench::Spawn(AwkFit(size), peer.string());
  }
  const std::vector<double> a = OurFit(ReadAll(ours)), b = AwkFitResult(ReadAll(peer));
  if (a.empty() || b.empty()) {
    state.SkipWithError(("no fit to compare: " + ReadAll(ours) + " / " + ReadAll(peer)).c_str());
    return;
  }
  double worst = 0;
  for (size_t i = 0; i < a.size(); ++i)
    worst = std::max(worst, std::abs(a[i] - b[i]) / std::max(std::abs(a[i]), 1e-300));
  if (worst > 1e-6 || a[5] != size.lines) state.SkipWithError("the awk fit differs from kxhost's");
  char label[64];
  std::snprintf(label, sizeof label, "largest relative difference %.3g", worst);
  state.SetLabel(label);
}

// The limit must have read every line.
void LimitReadEveryLine(benchmark::State& state, const fs::path& out, const Size& size) {
  long long lines = -1;
  std::sscanf(ReadAll(out).c_str(), "lines %lld", &lines);
  if (lines != size.lines) state.SkipWithError(("the limit read " + std::to_string(lines) + " lines").c_str());
}

benchmark::internal::Benchmark* Register(const std::string& name, bool largest,
                                         std::function<void(benchmark::State&)> run) {
  benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name.c_str(), std::move(run));
  b->UseManualTime()->Unit(benchmark::kMillisecond);
  if (largest) b->Iterations(1);  // seconds a run: repetitions are enough
  return b;
}

[[maybe_unused]] const bool registered = [] {
  for (const Size& size : kSizes) {
    const bool largest = &size == &kLargest;
    for (const bool two : {false, true}) {
      const std::string at = std::string("/") + size.name + (two ? "/2cores" : "");
      // Made in the scratch folder when a benchmark runs, not when it is listed.
      const std::string svg = std::string("ours-") + size.name + ".svg";
      const std::string out = std::string("out-") + size.name + (two ? "-2" : "") + ".txt";
      Register("graphsvg" + at + "/ours", largest, [&size, two, svg, out, largest](benchmark::State& state) {
        Time(state, Host(PlotState(size), {"plot", "--out", (Dir() / svg).string()}), two, Dir() / out,
             [&](benchmark::State&) {
               if (largest) Figure("svgsize", static_cast<double>(fs::file_size(Dir() / svg)) / (1024.0 * 1024.0));
             });
      });
      Register("graphsvg" + at + "/peer", largest, [&size, two, out](benchmark::State& state) {
        Time(state, Gnuplot(size, "svg", (Dir() / "gnuplot.svg").string()), two, Dir() / out, Nothing);
      });
      Register("graphtext" + at + "/ours", largest, [&size, two, out](benchmark::State& state) {
        Time(state, Host(PlotState(size), {"plot", "--text"}), two, Dir() / out, Nothing);
      });
      Register("graphtext" + at + "/peer", largest, [&size, two, out](benchmark::State& state) {
        Time(state, Gnuplot(size, "dumb 80 25", "/dev/null"), two, Dir() / out, Nothing);
      });
      Register("graphfit" + at + "/ours", largest, [&size, two, out](benchmark::State& state) {
        Time(state, Host(FitState(size), {"fit", "1", "poly3"}), two, Dir() / out, Nothing);
      });
      Register("graphfit" + at + "/peer", largest,
               [&size, two, out](benchmark::State& state) { Time(state, AwkFit(size), two, Dir() / out, Nothing); });
      if (largest) {
        for (const char* mode : {"parse", "poly3"}) {
          Register("limit" + at + "/" + mode, largest, [&size, two, out, mode](benchmark::State& state) {
            Time(state, Limit(mode, size), two, Dir() / out,
                 [&](benchmark::State& s) { LimitReadEveryLine(s, Dir() / out, size); });
          });
        }
      }
    }
    benchmark::RegisterBenchmark((std::string("graphfit/") + size.name + "/check").c_str(),
                                 [&size](benchmark::State& state) { FitAgrees(state, size); })
        ->Iterations(1)
        ->Repetitions(1);
  }
  // The peak memory of the plot, 10^7 and 10^6 lines: reported, not timed.
  benchmark::RegisterBenchmark(
      "graphmem/check",
      [](benchmark::State& state) {
        for (auto _ : state) {
          Figure("plotmem10m", PeakMiB(Host(PlotState(kSizes[2]), {"plot", "--out", (Dir() / "peak.svg").string()})));
          Figure("plotmem1m", PeakMiB(Host(PlotState(kSizes[1]), {"plot", "--out", (Dir() / "mid.svg").string()})));
        }
      })
      ->Iterations(1)
      ->Repetitions(1)
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
