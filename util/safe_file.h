#ifndef UTIL_SAFE_FILE_H_
#define UTIL_SAFE_FILE_H_

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "util/status.h"

namespace util {

// Faults a test can inject into a write.
struct WriteFaults {
  // Whether `bytes` more bytes fit on the disk; none: they always do. A
  // write that does not fit fails as on a full disk.
  std::function<bool(uint64_t bytes)> fits;
  bool stopWhenWritten = false;  // SIGSTOP once the work file is written and flushed
};

// The one way a host file is written: at every moment `target` is either
// what it was or the whole of `bytes`, and nothing else is touched.
//
// - The bytes go to a new work file beside the target, ".NAME.PID.TAG.tmp"
//   (this process's id and a random tag), made with O_EXCL and O_NOFOLLOW,
//   so no file or link already there is written through; flushed to disk,
//   renamed over the target, and the folder flushed.
// - A link at `target` is replaced, not followed (resolve it first to write
//   where it leads). The file replaced keeps its mode and, where this
//   process may give it, its owner; a new file gets 0666 less the umask.
//   A file this process may not write (no write permission) is refused,
//   though the rename could replace it.
// - On a failure the work file goes and the target is as it was; the
//   Status is the reason alone ("No space left on device"), for the caller
//   to put what it was writing in front.
// - SIGHUP, SIGINT and SIGTERM wait until the work file is renamed or
//   removed; SIGXFSZ is ignored meanwhile, so a file-size limit (ulimit -f)
//   fails the write instead of killing the process.
// - Work files that ended processes left beside the target (killed while
//   writing) are removed first.
Status WriteFileSafely(const std::filesystem::path& target, std::string_view bytes, const WriteFaults& faults = {});

// The work file process `pid` writes `target` through, with `tag` (16 hex
// digits).
std::filesystem::path WorkFilePath(const std::filesystem::path& target, long pid, std::string_view tag);

// The process a work file of `target` named `name` was made by; 0 when the
// name is no work file of it. Also the older form ".NAME.PID.tmp".
long WorkFileOwner(const std::filesystem::path& target, std::string_view name);

// Removes the work files beside `target` whose process no longer runs (or
// has this process's id, which an earlier process had); those of a live
// process stay.
void RemoveLeftWorkFiles(const std::filesystem::path& target);

}  // namespace util

#endif  // UTIL_SAFE_FILE_H_
