#include "fuzz/scratch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <system_error>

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

// Two seconds: the coarsest clock a file system stamps changes with.
constexpr long long kSettleNs = 2'000'000'000;

}  // namespace

bool Scratch::Unchanged(const std::string& relative, const Stamp& stamp) const {
  const auto known = known_.find(relative);
  return known != known_.end() && known->second.settled && known->second.stamp == stamp;
}

void Scratch::Forget(const std::string& relative) { known_.erase(relative); }

void Scratch::LookIn(const std::string& relative, long long nowNs, Files& files,
                     std::map<std::string, Known>& known) {
  const fs::path dir = root_ / relative;
  // Stamped before it is read, so that a change during the read shows.
  auto stampOf = [](const fs::path& path, Stamp& stamp) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    stamp = {st.st_dev, st.st_ino, st.st_size, Ns(st.st_mtim), Ns(st.st_ctim)};
    return true;
  };
  Known here;
  const bool stamped = stampOf(dir, here.stamp);
  if (stamped && Unchanged(relative, here.stamp)) {
    here.entries = known_.at(relative).entries;
  } else {
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
      std::error_code kind;
      // A link to a folder is listed as a folder and not looked into.
      const bool folder = it->is_directory(kind);
      here.entries.emplace_back(it->path().filename().string(), folder && !it->is_symlink(kind));
      if (folder && here.entries.back().second == false) here.entries.back().first += '/';
    }
  }
  here.settled = stamped && nowNs - here.stamp.changedNs > kSettleNs;
  for (const auto& [name, folder] : here.entries) {
    const std::string rel = relative + name;
    if (name.ends_with('/')) {  // a link to a folder
      files[rel] = "";
      continue;
    }
    if (folder) {
      files[rel + "/"] = "";
      LookIn(rel + "/", nowNs, files, known);
      continue;
    }
    Known file;
    const bool fileStamped = stampOf(root_ / rel, file.stamp);
    const auto was = seen_.find(rel);
    if (fileStamped && was != seen_.end() && Unchanged(rel, file.stamp)) {
      files[rel] = was->second;
    } else {
      files[rel] = util::ReadWholeFile(root_ / rel).value_or("");
    }
    file.settled = fileStamped && nowNs - file.stamp.changedNs > kSettleNs;
    known[rel] = std::move(file);
  }
  known[relative] = std::move(here);
}

const Files& Scratch::Look() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  Files files;
  std::map<std::string, Known> known;
  LookIn("", Ns(now), files, known);
  seen_ = std::move(files);
  known_ = std::move(known);
  lookedLast_ = true;
  return seen_;
}

}  // namespace fuzz
