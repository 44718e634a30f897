#include "pc98/drive_bounds.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "pc98/dos_files.h"

namespace fs = std::filesystem;

namespace pc98 {
namespace {

// As many links as the kernel itself follows in one look-up.
constexpr int kMaxHops = 40;

// What a failed call means to DOS: a missing folder on the way is 3, a
// missing final name 2, anything else (permissions, a folder where a file
// should be, a loop) access denied.
int DosError(int err, bool finalName) {
  if (err == ENOENT) return finalName ? kDosFileNotFound : kDosPathNotFound;
  if (err == ENOTDIR) return kDosPathNotFound;
  return kDosAccessDenied;
}

std::optional<std::string> RealPathOfPath(const fs::path& p) {
  char* real = ::realpath(p.c_str(), nullptr);
  if (real == nullptr) return std::nullopt;
  std::string out(real);
  ::free(real);
  return out;
}

// Where an open descriptor really is, as the kernel keeps it; without
// /proc, the resolution of the path it was opened by.
std::optional<std::string> RealPathOf(int fd, const fs::path& openedAs) {
  char link[32];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char buf[PATH_MAX];
  const ssize_t n = ::readlink(link, buf, sizeof buf);
  if (n > 0 && static_cast<size_t>(n) < sizeof buf && buf[0] == '/') return std::string(buf, static_cast<size_t>(n));
  return RealPathOfPath(openedAs);
}

// A folder and a name in it: what a step of a write works on.
struct Place {
  UniqueFd folder;
  std::string realFolder;
  std::string name;
};

int OpenFolderInside(std::string_view root, const fs::path& folder, Place& at) {
  const fs::path& opened = folder.empty() ? fs::path("/") : folder;
  const int fd = ::open(opened.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return DosError(errno, false);
  at.folder = UniqueFd(fd);
  std::optional<std::string> real = RealPathOf(fd, opened);
  if (!real || !InsideFolder(root, *real)) return kDosAccessDenied;
  at.realFolder = std::move(*real);
  return 0;
}

// The place of what `file` names, final links followed one hop at a time
// (`hops` counts them), each hop's folder inside the drive; its name is
// then no link (or names nothing yet).
int Locate(std::string_view root, fs::path file, Place& at, int& hops) {
  for (; hops < kMaxHops; ++hops) {
    std::string name = file.filename().native();
    if (name.empty() || name == "." || name == "..") return kDosAccessDenied;
    at = Place{};
    if (const int error = OpenFolderInside(root, file.parent_path(), at)) return error;
    at.name = std::move(name);
    struct stat st;
    if (::fstatat(at.folder.get(), at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) {
      return 0;
    }
    char buf[PATH_MAX];
    const ssize_t n = ::readlinkat(at.folder.get(), at.name.c_str(), buf, sizeof buf);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return kDosAccessDenied;
    const fs::path target(std::string(buf, static_cast<size_t>(n)));
    file = target.is_absolute() ? target : fs::path(at.realFolder) / target;
  }
  return kDosAccessDenied;
}

}  // namespace

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.Release();
  }
  return *this;
}

std::optional<std::string> RealFolder(const fs::path& folder) {
  std::optional<std::string> real = RealPathOfPath(folder);
  struct stat st;
  if (!real || ::stat(real->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return real;
}

bool InsideFolder(std::string_view root, std::string_view real) {
  if (root.empty() || real.substr(0, root.size()) != root) return false;
  return real.size() == root.size() || root.back() == '/' || real[root.size()] == '/';
}

int OpenForWritingInside(std::string_view root, const fs::path& file, UniqueFd& out) {
  int hops = 0;
  fs::path at = file;
  for (;;) {
    Place place;
    if (const int error = Locate(root, at, place, hops)) return error;
    // No follow at the last step: a link put there since the look is seen
    // as one (ELOOP) and looked at again. O_NONBLOCK so a FIFO cannot
    // hold the open; only a plain file is kept.
    const int fd = ::openat(place.folder.get(), place.name.c_str(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
      if (errno == ELOOP && ++hops < kMaxHops) {
        at = fs::path(place.realFolder) / place.name;
        continue;
      }
      return DosError(errno, true);
    }
    UniqueFd opened(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return kDosAccessDenied;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return kDosAccessDenied;
    out = std::move(opened);
    return 0;
  }
}

int SetTimesInside(std::string_view root, const fs::path& file, const timespec times[2]) {
  int hops = 0;
  Place place;
  if (const int error = Locate(root, file, place, hops)) return error;
  if (::utimensat(place.folder.get(), place.name.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
    return DosError(errno, true);
  }
  return 0;
}

int RemoveInside(std::string_view root, const fs::path& file) {
  const std::string name = file.filename().native();
  if (name.empty() || name == "." || name == "..") return kDosAccessDenied;
  Place place;
  if (const int error = OpenFolderInside(root, file.parent_path(), place)) return error;
  if (::unlinkat(place.folder.get(), name.c_str(), 0) != 0) return DosError(errno, true);
  return 0;
}

int CheckWriteInside(std::string_view root, const fs::path& file) {
  int hops = 0;
  Place place;
  return Locate(root, file, place, hops);
}

int CheckOpenFileInside(std::string_view root, int fd, const fs::path& file) {
  const std::optional<std::string> real = RealPathOf(fd, file);
  return real && InsideFolder(root, *real) ? 0 : kDosAccessDenied;
}

}  // namespace pc98
