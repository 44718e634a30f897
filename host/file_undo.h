#ifndef HOST_FILE_UNDO_H_
#define HOST_FILE_UNDO_H_

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "util/status.h"

namespace host {

// What the host files a batch writes were before it, so that a batch that
// fails can put them back: a batch is all or nothing. The old bytes are
// kept in memory, so a batch that is killed leaves no copy behind.
class FileUndo {
 public:
  // The most of the files' old bytes kept, all files together.
  static constexpr size_t kLimit = size_t{64} << 20;

  // Keeps `target` (a host path) as it is now; call it before the target
  // is first written. A link is kept, and so is the file it leads to.
  // Fails when the target cannot be kept (unreadable, or over the limit);
  // then it must not be written.
  util::Status Keep(const std::filesystem::path& target);
  // Puts every kept file back as it was, the last kept first, and
  // forgets them. A failure names what could not be put back.
  util::Status Undo();
  bool empty() const { return kept_.empty(); }

 private:
  struct Kept {
    enum class Kind { kAbsent, kFile, kLink, kOther };
    std::filesystem::path path;
    Kind kind = Kind::kAbsent;
    std::string bytes;  // kFile: its bytes; kLink: where it leads
    mode_t mode = 0;
    struct timespec times[2] = {};
  };
  util::Status KeepOne(const std::filesystem::path& target, int depth);
  static util::Status PutBack(const Kept& kept);

  std::vector<Kept> kept_;
  size_t keptBytes_ = 0;
};

}  // namespace host

#endif  // HOST_FILE_UNDO_H_
