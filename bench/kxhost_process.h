#ifndef BENCH_KXHOST_PROCESS_H_
#define BENCH_KXHOST_PROCESS_H_

// The kxhost binary of this build, run as a whole process.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

inline const std::filesystem::path& Kxhost() {
  static const std::filesystem::path path = std::filesystem::path(KX_BINARY_DIR) / "kxhost";
  return path;
}

// Runs kxhost with `args`, its output to /dev/null; the exit status or -1.
inline int RunKxhost(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = Kxhost().string();
  argv.push_back(program.data());
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
