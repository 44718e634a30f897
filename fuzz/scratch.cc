#include "fuzz/scratch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <system_error>

#include "pc98/folder_index.h"
#include "util/folder_entries.h"
#include "util/whole_file.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

// Written over in place: ext4 flushes a file cut to nothing and written
// again when it is closed, which would cost more than the rest of an
// input. Cut only when it was longer: a cut costs even when it cuts
// nothing.
void WriteFile(const fs::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  struct stat st;
  if ((::fstat(fd, &st) != 0 || st.st_size > static_cast<off_t>(bytes.size())) &&
      ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    std::perror("fuzz scratch");
  }
  ::close(fd);
}

void Remove(const fs::path& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
}

}  // namespace

Scratch& Scratch::Get() {
  static Scratch scratch;
  return scratch;
}

Scratch::Scratch() {
  root_ = fs::temp_directory_path() / ("kx_fuzz_" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(root_, ec);
  fs::create_directories(root_);
}

Scratch::~Scratch() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void Scratch::Put(const Files& files) {
  const Files& held = lookedLast_ ? seen_ : Look();
  // Deepest first, so a folder goes after what is in it.
  for (auto it = held.rbegin(); it != held.rend(); ++it) {
    if (files.contains(it->first)) continue;
    Remove(root_ / it->first);
    Forget(it->first);
  }
  for (const auto& [name, bytes] : files) {
    auto was = held.find(name);
    if (was != held.end() && was->second == bytes) continue;
    if (name.ends_with('/')) {
      fs::create_directories(root_ / name);
    } else {
      WriteFile(root_ / name, bytes);
    }
    Forget(name);
  }
  lookedLast_ = false;
}

void Scratch::Write(const fs::path& relative, std::string_view bytes) {
  WriteFile(root_ / relative, bytes);
  Forget(relative.generic_string());
  lookedLast_ = false;
}

namespace {

long long Ns(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

}  // namespace

void Scratch::Forget(const std::string& relative) { known_.erase(relative); }

bool Scratch::StampOf(const std::string& path, long long nowNs, Known& known) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    known.settled = false;
    return false;
  }
  const Stamp now{st.st_dev, st.st_ino, st.st_size, Ns(st.st_mtim), Ns(st.st_ctim)};
  const bool same = known.settled && now == known.stamp;
  known.stamp = now;
  known.settled = pc98::StampSettled(path, st.st_ctim, nowNs);
  return same;
}

void Scratch::LookIn(const std::string& relative, long long nowNs) {
  const std::string dir = root_.native() + "/" + relative;
  Known& here = known_[relative];
  const bool same = StampOf(dir, nowNs, here);
  here.look = looks_;
  if (!same) {
    here.entries.clear();
    util::FolderEntries entries(dir);
    std::string_view entry;
    unsigned char type;
    while (entries.Next(entry, type)) {
      std::string name(entry);
      bool folder = type == DT_DIR, link = type == DT_LNK;
      if (link || type == DT_UNKNOWN) {
        struct stat st;
        link = link || (::fstatat(entries.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode));
        folder = ::fstatat(entries.fd(), name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
      }
      if (folder && link) name += '/';  // listed as a folder, not looked into
      here.entries.emplace_back(std::move(name), folder && !link);
    }
  }
  if (!relative.empty()) seen_[relative].clear();
  for (const auto& [name, folder] : here.entries) {
    const std::string rel = relative + name;
    if (folder) {
      LookIn(rel + "/", nowNs);
      continue;
    }
    Known& file = known_[rel];
    const bool unchanged = StampOf(dir + name, nowNs, file);
    file.look = looks_;
    auto [at, added] = seen_.try_emplace(rel);
    if (name.ends_with('/')) continue;  // a link to a folder
    if (added || !unchanged) at->second = util::ReadWholeFile(root_ / rel).value_or("");
  }
}

const Files& Scratch::Look() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  ++looks_;
  LookIn("", Ns(now));
  // What this look did not come upon is gone.
  std::erase_if(seen_, [&](const auto& entry) {
    const auto known = known_.find(entry.first);
    return known == known_.end() || known->second.look != looks_;
  });
  std::erase_if(known_, [&](const auto& entry) { return entry.second.look != looks_; });
  lookedLast_ = true;
  return seen_;
}

}  // namespace fuzz
