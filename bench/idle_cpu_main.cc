// The interactive host waiting for a key: its CPU time over a few seconds,
// read from /proc, as a share of one core.
//
//   kx_idle_cpu KXHOST [SECONDS]
//
// Prints "idle_cpu_percent P", or "unavailable REASON" and exits 1.

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// utime + stime of the whole process, in clock ticks; -1 once it is gone.
long long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return -1;
  // The command name may hold blanks: fields are counted after its ")".
  std::istringstream rest(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int k = 3; rest >> field; ++k) {
    if (k == 3 && field == "Z") return -1;
    if (k == 14) utime = std::stoll(field);
    if (k == 15) {
      stime = std::stoll(field);
      break;
    }
  }
  return utime + stime;
}

// Time on a CPU of every thread, in seconds, from their schedstat (in
// nanoseconds); falls back to the clock ticks of stat. -1 once it is gone.
double CpuSeconds(pid_t pid) {
  namespace fs = std::filesystem;
  const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
  double total = 0;
  bool any = false;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator(tasks, ec)) {
    std::ifstream in(task.path() / "schedstat");
    long long ns = 0;
    if (in >> ns) {
      total += ns / 1e9;
      any = true;
    }
  }
  if (any && CpuTicks(pid) >= 0) return total;
  const long long ticks = CpuTicks(pid);
  return ticks < 0 ? -1 : static_cast<double>(ticks) / ::sysconf(_SC_CLK_TCK);
}

// Reads what the host draws for `seconds`, so it never blocks on a full
// terminal; keeps the last bytes for a message.
bool Drain(int fd, pid_t pid, double seconds, std::string& tail) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  char buf[4096];
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) > 0) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n > 0) {
        tail.append(buf, n);
        if (tail.size() > 2000) tail.erase(0, tail.size() - 2000);
      }
    }
    int status;
    if (::waitpid(pid, &status, WNOHANG) == pid) return false;
  }
  return true;
}

std::string Printable(const std::string& s) {
  std::string out;
  for (char c : s) out += (c >= 32 && c < 127) ? c : ' ';
  return out.substr(out.find_first_not_of(' ') == std::string::npos ? 0 : out.find_first_not_of(' '));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kx_idle_cpu KXHOST [SECONDS]\n");
    return 2;
  }
  const std::string kxhost = argv[1];
  const double seconds = argc > 2 ? std::atof(argv[2]) : 3.0;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kx_idle_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);

  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) {
    std::printf("unavailable forkpty failed\n");
    return 1;
  }
  if (pid == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    const std::string drive = "A=" + dir.string();
    ::execl(kxhost.c_str(), kxhost.c_str(), "--drive", drive.c_str(), static_cast<char*>(nullptr));
    std::perror("exec");
    std::_Exit(127);
  }

  std::string tail;
  int result = 0;
  // Let it start and draw its screen first.
  if (!Drain(master, pid, 1.0, tail)) {
    std::printf("unavailable the interactive host ended at once: %s\n", Printable(tail).c_str());
    result = 1;
  } else {
    const double before = CpuSeconds(pid);
    const auto start = std::chrono::steady_clock::now();
    const bool alive = Drain(master, pid, seconds, tail);
    const double after = CpuSeconds(pid);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!alive || before < 0 || after < 0) {
      std::printf("unavailable the interactive host ended while waiting\n");
      result = 1;
    } else {
      std::printf("idle_cpu_percent %.3f\n", 100.0 * (after - before) / wall);
    }
  }
  ::kill(pid, SIGTERM);
  for (int i = 0; i < 20 && ::waitpid(pid, nullptr, WNOHANG) != pid; ++i) ::usleep(50000);
  if (::waitpid(pid, nullptr, WNOHANG) == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  ::close(master);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return result;
}
