// ReadColumnData passing over a million head lines beside a tight loop that
// reads the same bytes and counts their line ends, 64 bytes at a time.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "addinrt/runtime.h"
#include "bench/scratch_dir.h"
#include "fft/column_reader.h"
#include "pc98/machine.h"

namespace {

constexpr int kLines = 1000000;

// A million comment lines of about 40 bytes, CR LF, then one data line.
const bench::ScratchDir& DataDir() {
  static const bench::ScratchDir dir("reader");
  static const bool written = [] {
    std::ofstream out(dir / "HEAD.DAT", std::ios::binary);
    char line[64];
    for (int i = 0; i < kLines; ++i) {
      const int n = std::snprintf(line, sizeof line, "# %07d  t=%9.3f s  ch=%d  %s\r\n", i, i * 0.125, i % 8,
                                  (i % 3) ? "ok" : "hold");
      out.write(line, n);
    }
    out << "1.0 2.0\r\n";
    return true;
  }();
  (void)written;
  return dir;
}

void ReaderOurs(benchmark::State& state) {
  const bench::ScratchDir& dir = DataDir();
  pc98::Machine machine;
  machine.files().MapDrive(0, dir.path());
  addinrt::Runtime rt(machine);
  fft::PointArray re{}, im{};
  // The head count is a 16-bit number: the first 32767 lines go as the
  // head, the rest as the lines passed over after each line read.
  fft::ColumnRequest request;
  request.realColumn = 1;
  request.imagColumn = 2;
  request.skipLines = 32767;
  request.stepLines = 32767;
  int points = 0;
  for (auto _ : state) {
    points = fft::ReadColumnData(rt, "A:\\HEAD.DAT", request, re, im);
    benchmark::DoNotOptimize(points);
  }
  // Every line read on the way is a comment; the data line is passed over.
  if (points != 0) state.SkipWithError("unexpected points from the head lines");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(dir / "HEAD.DAT")));
}
BENCHMARK(ReaderOurs)->Name("reader/ours")->Unit(benchmark::kMillisecond);

// The bytes equal to `c`: 64 lanes of byte counters, which the compiler
// turns into vector compares, emptied before they can overflow.
int64_t CountByte(const char* p, size_t n, char c) {
  int64_t total = 0;
  while (n >= 64) {
    const size_t blocks = std::min<size_t>(n / 64, 255);
    uint8_t lanes[64] = {};
    for (size_t b = 0; b < blocks; ++b, p += 64)
      for (int j = 0; j < 64; ++j) lanes[j] += p[j] == c;
    for (uint8_t lane : lanes) total += lane;
    n -= blocks * 64;
  }
  for (; n > 0; --n) total += *p++ == c;
  return total;
}

void ReaderPeer(benchmark::State& state) {
  const bench::ScratchDir& dir = DataDir();
  const std::string path = (dir / "HEAD.DAT").string();
  std::vector<char> buf(64 * 1024);
  int64_t lines = 0;
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    lines = 0;
    ssize_t n;
    while ((n = ::read(fd, buf.data(), buf.size())) > 0) lines += CountByte(buf.data(), static_cast<size_t>(n), '\n');
    ::close(fd);
    benchmark::DoNotOptimize(lines);
  }
  if (lines != kLines + 1) state.SkipWithError("wrong line count");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(dir / "HEAD.DAT")));
}
BENCHMARK(ReaderPeer)->Name("reader/peer")->Unit(benchmark::kMillisecond);

}  // namespace
