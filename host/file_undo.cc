#include "host/file_undo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "util/escape_text.h"
#include "util/safe_file.h"
#include "util/whole_file.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Links followed from one target before it is taken for a loop.
constexpr int kMaxLinks = 8;

fs::path Absolute(const fs::path& p) {
  std::error_code ec;
  fs::path a = fs::absolute(p, ec);
  return (ec ? p : a).lexically_normal();
}

std::string Shown(const fs::path& p) { return util::QuotedForTerminal(p.string()); }

}  // namespace

util::Status FileUndo::Keep(const fs::path& target) { return KeepOne(Absolute(target), 0); }

util::Status FileUndo::KeepOne(const fs::path& target, int depth) {
  const bool seen = std::any_of(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.path == target; });
  if (seen) return {};
  Kept kept;
  kept.path = target;
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      return util::Status::Error("cannot keep " + Shown(target) + " to put back: " + std::strerror(errno));
    }
    kept_.push_back(std::move(kept));
    return {};
  }
  kept.mode = st.st_mode & 07777;
  kept.times[0] = st.st_atim;
  kept.times[1] = st.st_mtim;
  if (S_ISLNK(st.st_mode)) {
    if (depth >= kMaxLinks) return util::Status::Error(Shown(target) + ": too many symbolic links");
    std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(target.c_str(), to.data(), to.size());
    if (n < 0 || static_cast<size_t>(n) >= to.size()) {
      return util::Status::Error("cannot keep " + Shown(target) + " to put back: it changed");
    }
    to.resize(static_cast<size_t>(n));
    kept.kind = Kept::Kind::kLink;
    kept.bytes = to;
    kept_.push_back(std::move(kept));
    // A writer may write through the link: what it leads to is kept too.
    const fs::path leadsTo = fs::path(to).is_absolute() ? fs::path(to) : target.parent_path() / to;
    return KeepOne(leadsTo.lexically_normal(), depth + 1);
  }
  if (!S_ISREG(st.st_mode)) {
    // A device or a pipe is written, not replaced; a folder is not written.
    kept.kind = Kept::Kind::kOther;
    kept_.push_back(std::move(kept));
    return {};
  }
  const size_t room = kLimit - keptBytes_;
  if (static_cast<uintmax_t>(st.st_size) > room) {
    return util::Status::Error(Shown(target) + " is too large to keep to put back if the batch fails (over " +
                               util::SizeText(kLimit) + " in one batch)");
  }
  util::Result<std::string> bytes = util::ReadBoundedFile(target, room, "the file");
  if (!bytes) return bytes.status().Context("cannot keep it to put back");
  kept.kind = Kept::Kind::kFile;
  kept.bytes = std::move(bytes).value();
  keptBytes_ += kept.bytes.size();
  kept_.push_back(std::move(kept));
  return {};
}

util::Status FileUndo::Undo() {
  std::string failed;
  for (auto k = kept_.rbegin(); k != kept_.rend(); ++k) {
    if (util::Status back = PutBack(*k); !back.ok()) failed += (failed.empty() ? "" : "; ") + back.message();
  }
  kept_.clear();
  keptBytes_ = 0;
  if (failed.empty()) return {};
  return util::Status::Error(failed);
}

util::Status FileUndo::PutBack(const Kept& kept) {
  const std::string cannot = "cannot put back " + Shown(kept.path) + ": ";
  struct stat st {};
  const bool there = ::lstat(kept.path.c_str(), &st) == 0;
  switch (kept.kind) {
    case Kept::Kind::kOther: return {};
    case Kept::Kind::kAbsent:
      if (!there || S_ISDIR(st.st_mode)) return {};
      if (::unlink(kept.path.c_str()) != 0) return util::Status::Error(cannot + std::strerror(errno));
      return {};
    case Kept::Kind::kLink: {
      if (there && S_ISLNK(st.st_mode)) {
        std::string now(kept.bytes.size() + 1, '\0');
        if (::readlink(kept.path.c_str(), now.data(), now.size()) == static_cast<ssize_t>(kept.bytes.size()) &&
            now.compare(0, kept.bytes.size(), kept.bytes) == 0) {
          return {};
        }
      }
      if (there && (S_ISDIR(st.st_mode) || ::unlink(kept.path.c_str()) != 0)) {
        return util::Status::Error(cannot + std::strerror(S_ISDIR(st.st_mode) ? EISDIR : errno));
      }
      if (::symlink(kept.bytes.c_str(), kept.path.c_str()) != 0)
        return util::Status::Error(cannot + std::strerror(errno));
      return {};
    }
    case Kept::Kind::kFile: {
      // A writer that replaced the file by a link or the like: the file
      // again (the safe writer replaces what is there, never follows it).
      if (util::Status written = util::WriteFileSafely(kept.path, kept.bytes); !written.ok()) {
        return util::Status::Error(cannot + written.message());
      }
      ::chmod(kept.path.c_str(), kept.mode);
      ::utimensat(AT_FDCWD, kept.path.c_str(), kept.times, 0);
      return {};
    }
  }
  return {};
}

}  // namespace host
