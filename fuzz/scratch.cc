#include "fuzz/scratch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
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
    if (!files.contains(it->first)) Remove(root_ / it->first);
  }
  for (const auto& [name, bytes] : files) {
    auto was = held.find(name);
    if (was != held.end() && was->second == bytes) continue;
    if (name.ends_with('/')) {
      fs::create_directories(root_ / name);
    } else {
      WriteFile(root_ / name, bytes);
    }
  }
  lookedLast_ = false;
}

void Scratch::Write(const fs::path& relative, std::string_view bytes) {
  WriteFile(root_ / relative, bytes);
  lookedLast_ = false;
}

const Files& Scratch::Look() {
  seen_.clear();
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string rel = it->path().lexically_relative(root_).generic_string();
    if (it->is_directory(ec)) {
      seen_[rel + "/"] = "";
      continue;
    }
    seen_[rel] = util::ReadWholeFile(it->path()).value_or("");
  }
  lookedLast_ = true;
  return seen_;
}

}  // namespace fuzz
