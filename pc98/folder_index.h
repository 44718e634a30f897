#ifndef PC98_FOLDER_INDEX_H_
#define PC98_FOLDER_INDEX_H_

#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pc98 {

// One entry of a host folder as DOS sees it.
struct FolderEntry {
  std::string dosName;
  std::string hostName;
  bool directory = false;
};

// The folders and files of one host folder with their DOS names
// (dos_names.h), in byte order of the host names, found by DOS name.
class FolderIndex {
 public:
  FolderIndex() = default;
  explicit FolderIndex(std::vector<FolderEntry> entries);

  const std::vector<FolderEntry>& entries() const { return entries_; }
  // The entry of a DOS name in upper case, or nullptr.
  const FolderEntry* Find(std::string_view dosName) const;

 private:
  std::vector<FolderEntry> entries_;
  std::unordered_map<std::string, size_t> byDosName_;  // empty for a few entries
};

// Whether any change to `path` after `nowNs` (taken before its stat) must
// move the time `changed` its stat gave: a change in the same tick of the
// file system's clock would leave it as it is (two seconds on some; on a
// local file system that keeps nanoseconds, ext4, tmpfs, XFS and Btrfs, the
// tick is the kernel's, and a tenth of a second is past it).
bool StampSettled(const std::filesystem::path& path, const timespec& changed, long long nowNs);

// Reads host folders and keeps each index while its folder is unchanged,
// so a look-up costs a stat of the folder, not a read of it.
//
// Unchanged means the same device, inode and modification time. A folder
// whose time has not settled (StampSettled) is read again on every use.
// Nor is a folder with symbolic links kept, since what a link names can
// change without the folder.
class FolderCache {
 public:
  // The folder's index; empty when it cannot be read.
  std::shared_ptr<const FolderIndex> Get(const std::filesystem::path& dir);
  // The same, but nullptr when `dir` is no folder (or is not there): the
  // one stat tells both.
  std::shared_ptr<const FolderIndex> Lookup(const std::filesystem::path& dir);
  // Drops what is kept of the folder (the machine is about to change it).
  void Forget(const std::filesystem::path& dir);
  // How many times a folder was read.
  size_t reads() const { return reads_; }

 private:
  struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    long long modifiedNs = 0;
    bool operator==(const Stamp&) const = default;
  };
  struct Kept {
    Stamp stamp;
    std::shared_ptr<const FolderIndex> index;
  };
  std::unordered_map<std::string, Kept> kept_;
  std::vector<char> buffer_;  // a folder's entries as the kernel gives them
  size_t reads_ = 0;
};

}  // namespace pc98

#endif  // PC98_FOLDER_INDEX_H_
