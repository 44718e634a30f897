#include "util/safe_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <random>

#include "util/deferred_signals.h"
#include "util/folder_entries.h"
#include "util/number_syntax.h"

namespace util {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSuffix = ".tmp";
constexpr size_t kTagDigits = 16;
// What of the target's name a work file's name holds: room is left for
// the rest within a file name's 255 bytes.
constexpr size_t kNameKept = 200;

std::string Prefix(const fs::path& target) { return "." + target.filename().string().substr(0, kNameKept) + "."; }

fs::path FolderOf(const fs::path& target) {
  fs::path dir = target.parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

std::string RandomTag() {
  uint64_t r = 0;
  if (::getrandom(&r, sizeof r, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof r)) {
    r = (static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
  }
  char buf[kTagDigits + 1];
  for (size_t i = 0; i < kTagDigits; ++i) buf[i] = "0123456789abcdef"[(r >> (4 * i)) & 15];
  return std::string(buf, kTagDigits);
}

// A tag as WorkFilePath writes it: lower-case hex digits only.
bool TagDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'f')) return false;
  }
  return true;
}

bool Running(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// The reason of errno, and for a file-size limit the limit.
std::string Reason(int error) {
  std::string why = std::strerror(error);
  struct rlimit limit;
  if (error == EFBIG && ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    why += " (ulimit -f allows " + std::to_string(limit.rlim_cur) + " bytes)";
  }
  return why;
}

// While one lives, exceeding the file-size limit fails write() with EFBIG
// rather than killing the process.
class IgnoredFileSizeSignal {
 public:
  IgnoredFileSizeSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &saved_);
  }
  ~IgnoredFileSizeSignal() { ::sigaction(SIGXFSZ, &saved_, nullptr); }
  IgnoredFileSizeSignal(const IgnoredFileSizeSignal&) = delete;
  IgnoredFileSizeSignal& operator=(const IgnoredFileSizeSignal&) = delete;

 private:
  struct sigaction saved_ {};
};

int WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return 0;
}

// The work file being written: removed unless it was renamed.
class WorkFile {
 public:
  explicit WorkFile(const fs::path& target) {
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
      path_ = WorkFilePath(target, ::getpid(), RandomTag());
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    error_ = fd_ < 0 ? errno : 0;
  }
  ~WorkFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_ && error_ == 0) ::unlink(path_.c_str());
  }
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;

  int fd() const { return fd_; }
  int error() const { return error_; }
  // Closes it, answering the error.
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }
  int RenameOver(const fs::path& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
    renamed_ = true;
    return 0;
  }

 private:
  fs::path path_;
  int fd_ = -1;
  int error_ = 0;
  bool renamed_ = false;
};

// The replaced file's mode and owner on the new one (before any byte of
// it is written); a new file keeps what open gave it. Fails on a target
// this process may not write.
int TakeOver(int fd, const fs::path& target) {
  struct stat st;
  if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  // A file its owner has made read-only is not replaced behind its back.
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) && ::fchown(fd, st.st_uid, st.st_gid) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
    // This process may give it to no one else: it stays its own.
  }
  return ::fchmod(fd, st.st_mode & 07777) == 0 ? 0 : errno;
}

void FlushFolder(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

fs::path WorkFilePath(const fs::path& target, long pid, std::string_view tag) {
  return target.parent_path() / (Prefix(target) + std::to_string(pid) + "." + std::string(tag) + std::string(kSuffix));
}

long WorkFileOwner(const fs::path& target, std::string_view name) {
  const std::string prefix = Prefix(target);
  if (name.size() <= prefix.size() + kSuffix.size() || !name.starts_with(prefix) || !name.ends_with(kSuffix)) {
    return 0;
  }
  std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
  const size_t dot = middle.find('.');
  if (dot != std::string_view::npos) {
    if (middle.size() - dot - 1 != kTagDigits || !TagDigits(middle.substr(dot + 1))) return 0;
    middle = middle.substr(0, dot);
  }
  const std::optional<uint64_t> pid = ReadCount(middle);
  if (!pid || *pid == 0 || *pid > static_cast<uint64_t>(std::numeric_limits<long>::max())) return 0;
  return static_cast<long>(*pid);
}

void RemoveLeftWorkFiles(const fs::path& target) {
  FolderEntries folder(FolderOf(target));
  std::string_view name;
  unsigned char type;
  while (folder.Next(name, type)) {
    if (!name.starts_with('.')) continue;  // no work file
    const long pid = WorkFileOwner(target, name);
    if (pid > 0 && (pid == ::getpid() || !Running(pid))) ::unlinkat(folder.fd(), std::string(name).c_str(), 0);
  }
}

Status WriteFileSafely(const fs::path& target, std::string_view bytes, const WriteFaults& faults) {
  RemoveLeftWorkFiles(target);
  const DeferredSignals deferred;
  const IgnoredFileSizeSignal sizeLimit;
  WorkFile work(target);
  if (work.error() != 0) return Status::Error(Reason(work.error()));
  if (const int e = TakeOver(work.fd(), target); e != 0) return Status::Error(Reason(e));
  if (faults.fits && !faults.fits(bytes.size())) return Status::Error(Reason(ENOSPC));
  if (const int e = WriteAll(work.fd(), bytes.data(), bytes.size()); e != 0) return Status::Error(Reason(e));
  if (::fsync(work.fd()) != 0) return Status::Error(Reason(errno));
  if (faults.stopWhenWritten) ::kill(::getpid(), SIGSTOP);
  if (const int e = work.Close(); e != 0) return Status::Error(Reason(e));
  if (const int e = work.RenameOver(target); e != 0) return Status::Error(Reason(e));
  FlushFolder(FolderOf(target));
  return {};
}

}  // namespace util
