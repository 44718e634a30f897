#ifndef BENCH_KXHOST_PROCESS_H_
#define BENCH_KXHOST_PROCESS_H_

// The kxhost binary of this build (or the one KX_BENCH_KXHOST names, for
// figures before a change), run as a whole process.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/spawn.h"

namespace bench {

inline const std::filesystem::path& Kxhost() {
  static const std::filesystem::path path = std::getenv("KX_BENCH_KXHOST")
                                                ? std::filesystem::path(std::getenv("KX_BENCH_KXHOST"))
                                                : std::filesystem::path(KX_BINARY_DIR) / "kxhost";
  return path;
}

// kxhost with `args`.
inline std::vector<std::string> KxhostArgs(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {Kxhost().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

// Runs kxhost with `args`, its output to /dev/null; the exit status or -1.
inline int RunKxhost(const std::vector<std::string>& args) { return Spawn(KxhostArgs(args)).status; }

}  // namespace bench

#endif  // BENCH_KXHOST_PROCESS_H_
