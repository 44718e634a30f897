#ifndef PC98_DRIVE_BOUNDS_H_
#define PC98_DRIVE_BOUNDS_H_

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pc98 {

// A drive's folder may hold symbolic links. Reading follows them anywhere
// (a user's data folder may itself be a link), but nothing a DOS write
// does may land outside the drive: what it creates, truncates, stamps or
// removes must lie in the drive's real folder, whatever link, at whatever
// component (a dangling final link included), the host path goes through.
// A write that would leave fails with DOS error 5 (access denied), as on a
// DOS that locks the rest of the disk away.
//
// Each step works on a folder opened first and proved to lie inside the
// drive by the path the kernel gives for it, then on a name in that folder
// taken without following a link (O_NOFOLLOW, AT_SYMLINK_NOFOLLOW): a link
// swapped in between the check and the write cannot carry the write out.
// A final link is followed by reading it, one hop at a time, each hop held
// to the same rule.

// The drive folder's real path, every link resolved; nullopt for a folder
// that is not there.
std::optional<std::string> RealFolder(const std::filesystem::path& folder);

// True when `real` (a real path) is `root` or lies below it.
bool InsideFolder(std::string_view root, std::string_view real);

// A descriptor closed when it goes.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(UniqueFd&& o) noexcept : fd_(o.Release()) {}
  UniqueFd& operator=(UniqueFd&& o) noexcept;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// `file`, a host path under the drive whose real folder is `root`, opened
// for writing: created (mode 0666 less the umask) or truncated. 0 with the
// descriptor in `out`, or a DOS error: 5 for a place outside the drive, a
// folder, or what is not a plain file; 3 for a folder that is not there.
int OpenForWritingInside(std::string_view root, const std::filesystem::path& file, UniqueFd& out);

// Sets the access and modification times (as utimensat) of the file
// `file` names, held to the drive as above: 0, 2, 3 or 5.
int SetTimesInside(std::string_view root, const std::filesystem::path& file, const timespec times[2]);

// Removes the entry `file` names (a final link itself, not what it names):
// 0, 2, 3 or 5.
int RemoveInside(std::string_view root, const std::filesystem::path& file);

// 0 when a write to `file` would stay in the drive (its folder inside, and
// a final link leading inside), else 5 (or 3 for a folder not there).
int CheckWriteInside(std::string_view root, const std::filesystem::path& file);

// 0 when the open descriptor `fd` (of the host file `file`) is a file
// inside the drive, else 5.
int CheckOpenFileInside(std::string_view root, int fd, const std::filesystem::path& file);

}  // namespace pc98

#endif  // PC98_DRIVE_BOUNDS_H_
