#include "state/state_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "util/escape_text.h"

namespace state {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

std::string Quoted(const fs::path& p) { return util::QuotedForTerminal(p.string()); }

// The process a lock file names; 0 before its holder has written it.
long HolderOf(int fd) {
  char buf[24];
  const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
  long pid = 0;
  if (n <= 0 || std::from_chars(buf, buf + n, pid).ec != std::errc()) return 0;
  return pid;
}

// A holder that lets go removes its lock file; one still open here may
// be that removed file, which locks nothing any more.
bool StillThere(int fd, const fs::path& path) {
  struct stat open, named;
  return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

std::string SecondsText(milliseconds wait) {
  std::ostringstream s;
  s << static_cast<double>(wait.count()) / 1000.0 << " s";
  return s.str();
}

}  // namespace

fs::path StateLockPath(const fs::path& path) {
  return path.parent_path() / ("." + path.filename().string() + ".lock");
}

StateLock::StateLock(StateLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), lockPath_(std::move(other.lockPath_)) {}

StateLock& StateLock::operator=(StateLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    lockPath_ = std::move(other.lockPath_);
  }
  return *this;
}

util::Result<StateLock> StateLock::Take(const fs::path& path, milliseconds wait) {
  const fs::path lockPath = StateLockPath(path);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  milliseconds pause(1);
  for (;;) {
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
      return util::Status::Error("cannot lock the state file " + Quoted(path) + ": " +
                                 std::strerror(errno));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (!StillThere(fd, lockPath)) {
        ::close(fd);
        continue;
      }
      // Only for the message of whoever waits: a failure here locks no less.
      const std::string pid = std::to_string(::getpid());
      if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t w = ::pwrite(fd, pid.data(), pid.size(), 0);
      }
      StateLock lock;
      lock.fd_ = fd;
      lock.lockPath_ = lockPath;
      return lock;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      const int why = errno;
      ::close(fd);
      return util::Status::Error("cannot lock the state file " + Quoted(path) + ": " +
                                 std::strerror(why));
    }
    const long holder = HolderOf(fd);
    ::close(fd);
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      return util::Status::Error(
          "state file " + Quoted(path) + " is held by " +
          (holder > 0 ? "process " + std::to_string(holder) : std::string("another process")) +
          " (waited " + SecondsText(wait) + ")");
    }
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, milliseconds(20));
  }
}

void StateLock::Release() {
  if (fd_ < 0) return;
  ::unlink(lockPath_.c_str());
  ::close(fd_);
  fd_ = -1;
}

}  // namespace state
