#include "util/allowed_cpus.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace util {
namespace {

// The process's cgroup (v2) as /proc names it: "0::/PATH".
std::string CgroupPath() {
  std::ifstream in("/proc/self/cgroup");
  std::string line;
  for (int i = 0; i < 64 && std::getline(in, line); ++i) {
    if (line.rfind("0::", 0) == 0) return line.substr(3);
  }
  return "";
}

// The tightest cpu.max from the process's cgroup up to the root; "" when
// no cgroup of it limits the time.
std::string TightestCpuMax() {
  std::string path = CgroupPath();
  if (path.empty() || path.size() > 4096) return "";
  std::string tightest;
  double least = INFINITY;
  for (;;) {
    std::ifstream in("/sys/fs/cgroup" + path + (path == "/" ? "" : "/") + "cpu.max");
    std::string text;
    if (in && std::getline(in, text) && text.size() < 64) {
      const int cpus = AllowedCpusOf(0, 1 << 20, text.c_str());
      if (cpus < least) least = cpus, tightest = text;
    }
    if (path == "/" || path.empty()) break;
    const size_t cut = path.find_last_of('/');
    path = cut == 0 || cut == std::string::npos ? "/" : path.substr(0, cut);
  }
  return tightest;
}

}  // namespace

int AllowedCpusOf(int affinityCount, int hardwareCount, const char* cpuMax) {
  int cpus = affinityCount > 0 ? affinityCount : std::max(hardwareCount, 1);
  if (cpuMax != nullptr) {
    char quota[32] = {};
    unsigned long long period = 0;
    if (std::sscanf(cpuMax, "%31s %llu", quota, &period) == 2 && period > 0 && std::string(quota) != "max") {
      char* end = nullptr;
      const double q = std::strtod(quota, &end);
      if (end != quota && *end == '\0' && q > 0) {
        cpus = std::min<double>(cpus, std::max(1.0, std::ceil(q / static_cast<double>(period))));
      }
    }
  }
  return std::max(cpus, 1);
}

int AllowedCpus() {
  static const int cpus = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    const int affinity = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    const std::string cpuMax = TightestCpuMax();
    return AllowedCpusOf(affinity, static_cast<int>(std::thread::hardware_concurrency()),
                         cpuMax.empty() ? nullptr : cpuMax.c_str());
  }();
  return cpus;
}

}  // namespace util
