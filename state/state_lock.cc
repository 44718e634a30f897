#include "state/state_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "util/escape_text.h"
#include "util/number_syntax.h"

namespace state {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

std::string Quoted(const fs::path& p) { return util::QuotedForTerminal(p.string()); }

// A lock file holds a process id and nothing else.
constexpr size_t kMaxLockBytes = 20;

// The process a lock file names; 0 before its holder has written it.
long HolderOf(int fd) {
  char buf[24];
  const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
  const std::optional<uint64_t> pid = n > 0 ? util::ReadCount({buf, static_cast<size_t>(n)}) : std::nullopt;
  if (!pid || *pid > static_cast<uint64_t>(std::numeric_limits<long>::max())) return 0;
  return static_cast<long>(*pid);
}

// Whether the open file is one a kxhost made as a lock: a plain file of
// its own name (no second link to it) holding digits or nothing.
bool LooksLikeLockFile(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
      st.st_size > static_cast<off_t>(kMaxLockBytes)) {
    return false;
  }
  char buf[kMaxLockBytes];
  const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
  if (n < 0) return false;
  return std::all_of(buf, buf + n, [](char c) { return c >= '0' && c <= '9'; });
}

// A holder that lets go removes its lock file; one still open here may
// be that removed file, which locks nothing any more.
bool StillThere(int fd, const fs::path& path) {
  struct stat open, named;
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

std::string SecondsText(milliseconds wait) {
  std::ostringstream s;
  s << static_cast<double>(wait.count()) / 1000.0 << " s";
  return s.str();
}

// The lock file, made new or the one there; never through a link. -1 and
// no failure: it went meanwhile, try again.
util::Result<int> OpenLockFile(const fs::path& lockPath, const fs::path& path) {
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd >= 0) return fd;
  if (errno == EEXIST) {
    fd = ::open(lockPath.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      if (LooksLikeLockFile(fd)) return fd;
      // Its holder let it go and removed it between the two opens.
      struct stat st;
      const bool gone = ::fstat(fd, &st) == 0 && st.st_nlink == 0;
      ::close(fd);
      if (gone) return -1;
      return util::Status::Error("the lock file " + Quoted(lockPath) +
                                 " of the state is no lock file of kxhost; it is left alone (remove it if "
                                 "nothing else uses it)");
    }
    if (errno == ENOENT) return -1;
  }
  if (errno == ELOOP) {
    return util::Status::Error("the lock file " + Quoted(lockPath) +
                               " of the state is a symbolic link; kxhost does not follow it (remove the link)");
  }
  return util::Status::Error("cannot lock the state file " + Quoted(path) + ": " + std::strerror(errno));
}

}  // namespace

fs::path StateLockPath(const fs::path& path) { return path.parent_path() / ("." + path.filename().string() + ".lock"); }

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

util::Result<StateLock> StateLock::Take(const fs::path& path, milliseconds wait,
                                        const std::function<void(long holder)>& waiting) {
  const fs::path lockPath = StateLockPath(path);
  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + wait;
  milliseconds pause(1);
  bool told = false;
  for (;;) {
    const util::Result<int> opened = OpenLockFile(lockPath, path);
    if (!opened) return opened.status();
    const int fd = *opened;
    if (fd < 0) continue;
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
      return util::Status::Error("cannot lock the state file " + Quoted(path) + ": " + std::strerror(why));
    }
    const long holder = HolderOf(fd);
    ::close(fd);
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      return util::Status::Error("state file " + Quoted(path) + " is held by " +
                                 (holder > 0 ? "process " + std::to_string(holder) : std::string("another process")) +
                                 " (waited " + SecondsText(wait) + ")");
    }
    // Not at the first miss: a command that only looks at the lock holds
    // it for a moment.
    if (!told && waiting && now - start >= milliseconds(20)) {
      told = true;
      waiting(holder);
    }
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, milliseconds(20));
  }
}

void StateLock::Release() {
  if (fd_ < 0) return;
  // Only the file this lock made: a name put in its place meanwhile stays.
  if (StillThere(fd_, lockPath_)) ::unlink(lockPath_.c_str());
  ::close(fd_);
  fd_ = -1;
}

std::optional<long> StateHolder(const fs::path& path) {
  const fs::path lockPath = StateLockPath(path);
  const int fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<long> holder;
  if (LooksLikeLockFile(fd)) {
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
      ::flock(fd, LOCK_UN);
    } else if (errno == EWOULDBLOCK) {
      holder = HolderOf(fd);
    }
  }
  ::close(fd);
  return holder;
}

}  // namespace state
