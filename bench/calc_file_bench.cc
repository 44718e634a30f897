// CALC's output file of 32768 data lines beside a plain loop that writes
// the same bytes with std::to_chars, each X formatted once as CALC does,
// through one 64 KiB buffer.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/scratch_dir.h"
#include "calc/calc_file.h"
#include "calc/calc_settings.h"
#include "pc98/machine.h"

namespace {

calc::CalcSettings Settings() {
  calc::CalcSettings s;
  s.expression = "SIN(X)*2";
  s.startX = 0.0;
  s.endX = 10.0;
  s.widthX = 10.0;
  s.divisions = 32767;  // both ends included: 32768 data lines
  return s;
}

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// " d.dddddddddddddddE+dddd" from to_chars' "d.dddddddddddddde+dd".
char* PutSci(char* p, double x) {
  char buf[48];
  *p++ = std::signbit(x) ? '-' : ' ';
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
  std::memcpy(p, buf, 16);
  p += 16;
  *p++ = 'E';
  *p++ = buf[17];
  int e = 0;
  std::from_chars(buf + 18, r.ptr, e);
  *p++ = static_cast<char>('0' + e / 1000);
  *p++ = static_cast<char>('0' + e / 100 % 10);
  *p++ = static_cast<char>('0' + e / 10 % 10);
  *p++ = static_cast<char>('0' + e % 10);
  return p;
}

// Each X formatted once and copied to the second column, as CALC does;
// the lines gathered in a 64 KiB buffer and written a buffer at a time.
void WritePeer(const std::filesystem::path& path, const calc::CalcSettings& s) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  static char buffer[64 * 1024];
  size_t used = 0;
  auto put = [&](const char* bytes, size_t n) {
    if (used + n > sizeof buffer) {
      if (::write(fd, buffer, used) != static_cast<ssize_t>(used)) std::abort();
      used = 0;
    }
    std::memcpy(buffer + used, bytes, n);
    used += n;
  };
  const std::string head = calc::HeadLine1(s.expression) + "\r\n" + calc::HeadLine2(s) + "\r\n";
  put(head.data(), head.size());
  const calc::Grid grid = calc::GridOf(s);
  char line[64];
  for (int32_t i = grid.first; i <= grid.last; ++i) {
    char* p = PutSci(line, grid.X(i));
    const size_t width = static_cast<size_t>(p - line);
    *p++ = ',';
    *p++ = ' ';
    std::memcpy(p, line, width);
    p += width;
    *p++ = '\r';
    *p++ = '\n';
    put(line, static_cast<size_t>(p - line));
  }
  if (::write(fd, buffer, used) != static_cast<ssize_t>(used)) std::abort();
  ::close(fd);
}

void CalcFileOurs(benchmark::State& state) {
  bench::ScratchDir dir("calc");
  pc98::Machine machine;
  machine.files().MapDrive(0, dir.path());
  const calc::CalcSettings s = Settings();
  for (auto _ : state) calc::WriteCalcFile(machine, "A:\\$CALC$.DAT", s, {});
  // The peer must write the very same bytes, or the figures mean nothing.
  WritePeer(dir / "PEER.DAT", s);
  if (Slurp(dir / "$CALC$.DAT") != Slurp(dir / "PEER.DAT")) state.SkipWithError("the peer's file differs from CALC's");
  state.SetLabel(std::to_string(std::filesystem::file_size(dir / "$CALC$.DAT")) + " bytes");
}
BENCHMARK(CalcFileOurs)->Name("calcfile/ours")->Unit(benchmark::kMillisecond);

void CalcFilePeer(benchmark::State& state) {
  bench::ScratchDir dir("calc_peer");
  const calc::CalcSettings s = Settings();
  for (auto _ : state) WritePeer(dir / "PEER.DAT", s);
}
BENCHMARK(CalcFilePeer)->Name("calcfile/peer")->Unit(benchmark::kMillisecond);

}  // namespace
