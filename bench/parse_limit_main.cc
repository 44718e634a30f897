// kx_parse_limit parse|poly3 FILE: how fast two columns of doubles can be
// read at all, the limit the host's plot and fit are held to. Every core
// the process may run on (sched_getaffinity, so taskset and container
// limits count) takes a share of the mapped file and converts each line's
// two numbers with std::from_chars; no line is looked at again (mapped
// rather than read with pread: a few percent less CPU here). `parse` keeps the count and
// the ranges (what a graph needs first), `poly3` the eleven sums of a
// cubic least-squares fit. Prints the number of lines and what was kept.

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

struct Share {
  long long lines = 0;
  double xMin = 1e300, xMax = -1e300, yMin = 1e300, yMax = -1e300;
  double sx[7] = {};   // sums of x^k
  double sxy[4] = {};  // sums of x^k y
};

bool Blank(char c) { return c == ' ' || c == '\t' || c == ','; }

// The lines that start before `limit` in [p, end), where each ends in LF
// or at `end`; answers where it stopped.
template <bool kPoly3>
const char* ParseLines(const char* p, const char* end, const char* limit, Share& kept) {
  Share share = kept;  // in registers: from_chars might write to what `kept` is
  while (p < end && p < limit) {
    while (p < end && Blank(*p)) ++p;
    double x, y;
    const auto rx = std::from_chars(p, end, x);
    const char* q = rx.ptr;
    while (q < end && Blank(*q)) ++q;
    const auto ry = std::from_chars(q, end, y);
    const char* eol = static_cast<const char*>(std::memchr(ry.ptr, '\n', end - ry.ptr));
    p = eol ? eol + 1 : end;
    if (rx.ec != std::errc() || ry.ec != std::errc()) continue;
    ++share.lines;
    if constexpr (kPoly3) {
      const double x2 = x * x, x3 = x2 * x;
      share.sx[0] += 1, share.sx[1] += x, share.sx[2] += x2, share.sx[3] += x3;
      share.sx[4] += x2 * x2, share.sx[5] += x2 * x3, share.sx[6] += x3 * x3;
      share.sxy[0] += y, share.sxy[1] += x * y, share.sxy[2] += x2 * y, share.sxy[3] += x3 * y;
    } else {
      share.xMin = std::min(share.xMin, x), share.xMax = std::max(share.xMax, x);
      share.yMin = std::min(share.yMin, y), share.yMax = std::max(share.yMax, y);
    }
  }
  kept = share;
  return p;
}

// The lines that start in [from, to) of the file: a share begins after
// the line end before `from`, since the line across it is the share
// before's.
template <bool kPoly3>
void ParseShare(const char* file, size_t size, size_t from, size_t to, Share& share) {
  const char* end = file + size;
  const char* p = file + from;
  if (from != 0) {
    const char* nl = static_cast<const char*>(std::memchr(p - 1, '\n', end - (p - 1)));
    if (!nl) return;
    p = nl + 1;
  }
  ParseLines<kPoly3>(p, end, file + to, share);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "parse") != 0 && std::strcmp(argv[1], "poly3") != 0)) {
    std::fprintf(stderr, "usage: kx_parse_limit parse|poly3 FILE\n");
    return 2;
  }
  const bool poly3 = std::strcmp(argv[1], "poly3") == 0;
  const int fd = ::open(argv[2], O_RDONLY);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const int cores = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? std::max(1, CPU_COUNT(&allowed)) : 1;
  const size_t size = static_cast<size_t>(st.st_size);
  const char* file = "";
  if (size != 0) {
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) {
      std::perror(argv[2]);
      return 1;
    }
    file = static_cast<const char*>(mapped);
  }
  std::vector<Share> shares(cores);
  std::vector<std::thread> threads;
  for (int t = 0; t < cores; ++t) {
    const size_t from = size * t / cores, to = size * (t + 1) / cores;
    threads.emplace_back([&, t, from, to] {
      if (poly3)
        ParseShare<true>(file, size, from, to, shares[t]);
      else
        ParseShare<false>(file, size, from, to, shares[t]);
    });
  }
  for (std::thread& t : threads) t.join();
  Share all;
  for (const Share& s : shares) {
    all.lines += s.lines;
    all.xMin = std::min(all.xMin, s.xMin), all.xMax = std::max(all.xMax, s.xMax);
    all.yMin = std::min(all.yMin, s.yMin), all.yMax = std::max(all.yMax, s.yMax);
    for (int k = 0; k < 7; ++k) all.sx[k] += s.sx[k];
    for (int k = 0; k < 4; ++k) all.sxy[k] += s.sxy[k];
  }
  if (poly3)
    std::printf("lines %lld sums %.17g %.17g %.17g\n", all.lines, all.sx[0], all.sx[6], all.sxy[3]);
  else
    std::printf("lines %lld x %.17g %.17g y %.17g %.17g\n", all.lines, all.xMin, all.xMax, all.yMin, all.yMax);
  return 0;
}
