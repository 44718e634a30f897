#ifndef UTIL_FOLDER_ENTRIES_H_
#define UTIL_FOLDER_ENTRIES_H_

#include <array>
#include <cstddef>
#include <filesystem>
#include <span>
#include <string_view>

namespace util {

// The entries of a host folder, "." and ".." left out, read with getdents64
// straight into a buffer: a directory stream would allocate one of its own
// at every listing, and a listing that runs at every step shows it.
//
//   FolderEntries entries(dir);
//   std::string_view name;
//   unsigned char type;
//   while (entries.Next(name, type)) ...
class FolderEntries {
 public:
  // Into a buffer of its own (4 KiB), or into `buffer`, which a caller that
  // lists large folders often keeps.
  explicit FolderEntries(const std::filesystem::path& dir);
  FolderEntries(const std::filesystem::path& dir, std::span<char> buffer);
  ~FolderEntries();
  FolderEntries(const FolderEntries&) = delete;
  FolderEntries& operator=(const FolderEntries&) = delete;

  // The next entry's name (valid until the next call) and the kind its
  // entry gives (DT_REG, DT_DIR, DT_LNK, DT_UNKNOWN, ...). False at the end.
  bool Next(std::string_view& name, unsigned char& type);
  // The folder, for fstatat on an entry; -1 when it could not be opened.
  int fd() const { return fd_; }
  // Whether every entry was given: it opened and was read to its end.
  bool whole() const { return fd_ >= 0 && !failed_; }

 private:
  alignas(8) std::array<char, 4096> own_;  // dirent64 is 8-aligned
  std::span<char> buffer_;
  int fd_ = -1;
  size_t at_ = 0, filled_ = 0;
  bool failed_ = false, ended_ = false;
};

}  // namespace util

#endif  // UTIL_FOLDER_ENTRIES_H_
