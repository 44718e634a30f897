#include "pc98/folder_index.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <system_error>

#include "pc98/dos_names.h"
#include "util/folder_entries.h"

namespace fs = std::filesystem;

namespace pc98 {
namespace {

long long Ns(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// Two seconds in general (FAT keeps two-second times, a network file
// system takes its times from another clock), a tenth of a second on the
// local file systems that keep nanoseconds. Those stamp a change with the
// kernel's clock, at most a tick (10 ms at the slowest) behind the one read
// here. An ext4 made with small inodes keeps whole seconds: its times end
// in nanoseconds that are all zero.
constexpr long long kSettleNs = 2'000'000'000, kFineSettleNs = 100'000'000;

bool KeepsNanoseconds(const fs::path& path, const timespec& changed) {
  struct statfs fsInfo;
  if (changed.tv_nsec == 0 || ::statfs(path.c_str(), &fsInfo) != 0) return false;
  switch (fsInfo.f_type) {
    case EXT4_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC: return true;
    default: return false;
  }
}

}  // namespace

bool StampSettled(const fs::path& path, const timespec& changed, long long nowNs) {
  const long long age = nowNs - Ns(changed);
  return age > kSettleNs || (age > kFineSettleNs && KeepsNanoseconds(path, changed));
}

namespace {

struct Read {
  FolderIndex index;
  bool keep = false;  // read in full, without links
};

// The folder's entries through getdents64 into `buffer`, which the cache
// keeps: a DIR stream would take a buffer of its own at every read.
Read ReadFolder(const fs::path& dir, std::vector<char>& buffer) {
  struct Item {
    std::string hostName;
    bool directory;
  };
  std::vector<Item> items;
  bool links = false;
  if (buffer.empty()) buffer.resize(32 * 1024);
  util::FolderEntries folder(dir, buffer);
  if (folder.fd() < 0) return {};
  std::string_view name;
  unsigned char type;
  while (folder.Next(name, type)) {
    // The kind the folder's entry gives; a link (or an unknown kind) is
    // looked at through stat.
    bool isDirectory = type == DT_DIR, isFile = type == DT_REG;
    if (type == DT_LNK || type == DT_UNKNOWN) {
      const std::string entry(name);
      struct stat st;
      if (type == DT_LNK ||
          (::fstatat(folder.fd(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))) {
        links = true;
      }
      if (::fstatat(folder.fd(), entry.c_str(), &st, 0) != 0) continue;
      isDirectory = S_ISDIR(st.st_mode);
      isFile = S_ISREG(st.st_mode);
    }
    if (isDirectory || isFile) items.push_back({std::string(name), isDirectory});
  }
  const bool whole = folder.whole();
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.hostName < b.hostName; });

  std::vector<std::string> names;
  names.reserve(items.size());
  for (const Item& i : items) names.push_back(i.hostName);
  std::vector<std::string> dos = DosNamesFor(names);
  std::vector<FolderEntry> entries;
  entries.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i)
    if (!dos[i].empty()) entries.push_back({std::move(dos[i]), std::move(items[i].hostName), items[i].directory});
  return {FolderIndex(std::move(entries)), whole && !links};
}

}  // namespace

// A folder of a few names is looked through; a larger one gets a table.
constexpr size_t kFewEntries = 16;

FolderIndex::FolderIndex(std::vector<FolderEntry> entries) : entries_(std::move(entries)) {
  if (entries_.size() <= kFewEntries) return;
  byDosName_.reserve(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) byDosName_.emplace(entries_[i].dosName, i);
}

const FolderEntry* FolderIndex::Find(std::string_view dosName) const {
  if (entries_.size() <= kFewEntries) {
    for (const FolderEntry& e : entries_) {
      if (e.dosName == dosName) return &e;
    }
    return nullptr;
  }
  auto it = byDosName_.find(std::string(dosName));
  return it == byDosName_.end() ? nullptr : &entries_[it->second];
}

std::shared_ptr<const FolderIndex> FolderCache::Get(const fs::path& dir) {
  std::shared_ptr<const FolderIndex> index = Lookup(dir);
  return index ? index : std::make_shared<const FolderIndex>();
}

std::shared_ptr<const FolderIndex> FolderCache::Lookup(const fs::path& dir) {
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    kept_.erase(dir.native());
    return nullptr;
  }
  const Stamp stamp{st.st_dev, st.st_ino, Ns(st.st_mtim)};
  auto kept = kept_.find(dir.native());
  if (kept != kept_.end() && kept->second.stamp == stamp) return kept->second.index;

  // Taken before the read, so a change during it shows as a new time.
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const bool settled = StampSettled(dir, st.st_mtim, Ns(now));
  ++reads_;
  Read read = ReadFolder(dir, buffer_);
  auto index = std::make_shared<const FolderIndex>(std::move(read.index));
  if (settled && read.keep) {
    kept_[dir.native()] = {stamp, index};
  } else {
    kept_.erase(dir.native());
  }
  return index;
}

void FolderCache::Forget(const fs::path& dir) { kept_.erase(dir.native()); }

}  // namespace pc98
