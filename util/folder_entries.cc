#include "util/folder_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace util {

FolderEntries::FolderEntries(const std::filesystem::path& dir) : FolderEntries(dir, {}) {}

FolderEntries::FolderEntries(const std::filesystem::path& dir, std::span<char> buffer)
    : buffer_(buffer.empty() ? std::span<char>(own_) : buffer),
      fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

FolderEntries::~FolderEntries() {
  if (fd_ >= 0) ::close(fd_);
}

bool FolderEntries::Next(std::string_view& name, unsigned char& type) {
  if (fd_ < 0) return false;
  for (;;) {
    if (at_ == filled_) {
      if (ended_) return false;
      const ssize_t n = ::getdents64(fd_, buffer_.data(), buffer_.size());
      if (n <= 0) {
        failed_ = n < 0;
        ended_ = true;
        return false;
      }
      at_ = 0;
      filled_ = static_cast<size_t>(n);
    }
    const auto* d = reinterpret_cast<const struct dirent64*>(buffer_.data() + at_);
    at_ += d->d_reclen;
    const std::string_view entry = d->d_name;
    if (entry == "." || entry == "..") continue;
    name = entry;
    type = d->d_type;
    return true;
  }
}

}  // namespace util
