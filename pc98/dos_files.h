#ifndef PC98_DOS_FILES_H_
#define PC98_DOS_FILES_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc98/dos_path.h"
#include "pc98/drive_bounds.h"
#include "pc98/folder_index.h"
#include "pc98/io_faults.h"

namespace pc98 {

// DOS file attributes.
constexpr uint8_t kAttrReadOnly = 0x01, kAttrHidden = 0x02, kAttrSystem = 0x04, kAttrVolume = 0x08,
                  kAttrDirectory = 0x10, kAttrArchive = 0x20;

// DOS error codes used by the machine.
constexpr int kDosFileNotFound = 2, kDosPathNotFound = 3, kDosAccessDenied = 5, kDosInvalidDrive = 15,
              kDosNoMoreFiles = 18;

// One find-first/next answer.
struct FindEntry {
  std::string name;  // the DOS 8.3 name, upper case ("TEST.DAT", "SUB")
  uint8_t attr = 0;
  uint16_t time = 0;  // DOS packed
  uint16_t date = 0;
  uint32_t size = 0;
};

// Find-first/next state (the DTA).
struct FindState {
  std::vector<FindEntry> matches;
  size_t next = 0;
};

// DOS's view of files: drive letters mapped to host folders, a current
// drive and a current directory per drive, 8.3 names (host names that are
// not valid 8.3 get an alias NAME~1.EXT by the rule in dos_names.h),
// attributes and packed date and time. Each folder's names are read once
// and kept while it is unchanged (folder_index.h).
//
// On the host: a directory is a directory; a name beginning with "." is
// hidden, so only a search with the hidden bit finds it, while opening it
// by name works; a file without write permission is read-only; every file
// has the archive bit; there are no system files and no volume labels. A
// folder without write permission takes no new files and lets none be
// truncated (the machine decides this itself, so it holds for root as well).
// Reads follow symbolic links anywhere; a write stays inside its drive's
// folder or fails with 5 (drive_bounds.h).
class DosFiles {
 public:
  DosFiles();

  // Drive 0 = A. A folder that does not exist is refused (false). Its
  // real path (links resolved) is kept as the bound of the drive's writes.
  bool MapDrive(int drive, const std::filesystem::path& hostDir);
  bool IsMapped(int drive) const;
  std::optional<std::filesystem::path> DriveFolder(int drive) const;

  int CurrentDrive() const { return current_; }   // int 21h 19h
  int SelectDrive(int drive);                     // 0Eh: answers NumberOfDrives
  int NumberOfDrives() const;                     // highest mapped + 1
  std::string CurrentDirectory(int drive) const;  // "\" or "\SUB\DIR"
  int ChangeDirectory(std::string_view path);     // 3Bh: 0 or 3

  // Full-path expansion: drive and current directory put in front, "." and
  // ".." resolved, ASCII letters in upper case, "/" read as "\"; cut to 79
  // bytes. An empty path gives the current directory ending in "\".
  std::string FullPath(std::string_view path) const;

  // Find first (4Eh) over the full path of `pattern`: 0 or 2, 3, 18. Normal
  // files always match; hidden, system and directory entries only when the
  // mask holds their bit; the volume label only for a mask with 08h.
  int FindFirst(std::string_view pattern, uint8_t attrMask, FindState& state, FindEntry& out);
  int FindNext(FindState& state, FindEntry& out);  // 4Fh: 0 or 18

  // The host file behind a DOS path (aliases resolved), if it exists.
  std::optional<std::filesystem::path> Resolve(std::string_view dosPath) const;
  // Where a new file of that DOS path would go on the host (its folder must
  // exist), or the file there; nullopt for a path outside every drive, or
  // one a write would follow out of its drive.
  std::optional<std::filesystem::path> ResolveForCreate(std::string_view dosPath) const;
  // The same with the reason there is none: 0 with the host path, 3 for a
  // folder not there (or a name DOS cannot make), 2 for a wildcard, 5 for
  // a place a write would follow out of its drive (or the root itself).
  int ResolveForWriting(std::string_view dosPath, std::filesystem::path& host) const;

  // Checks an open of `dosPath` as DOS does and applies the injected
  // faults: 0 with the host file in `host`, or the DOS error (2, 3, 5, or
  // an injected code). For writing (create or truncate) the folder and an
  // existing file must be writable and the file must stay in its drive
  // (5); a new file gets its DOS name as host name.
  int PrepareOpen(std::string_view dosPath, bool forWriting, std::filesystem::path& host);
  // PrepareOpen, then the open itself: 0 with the descriptor in `fd`. For
  // writing the file is created or truncated inside its drive.
  int OpenFile(std::string_view dosPath, bool forWriting, UniqueFd& fd, std::filesystem::path& host);

  int GetFileTime(std::string_view dosPath, uint16_t& date, uint16_t& time) const;
  int SetFileTime(std::string_view dosPath, uint16_t date, uint16_t time);
  // int 21h 5701h on `fd`, the open file of `dosPath` (host file `host`):
  // 0, or 5 for a file that lies outside the drive (read through a link).
  int SetOpenFileTime(std::string_view dosPath, int fd, const std::filesystem::path& host, uint16_t date,
                      uint16_t time);

  IoFaults& faults() { return faults_; }

  // The drives, directories and faults (a machine's restore point); what
  // is kept of folders is no state of DOS's.
  struct State {
    std::optional<std::filesystem::path> drives[26];
    std::string roots[26];
    std::string cwd[26];
    int current;
    IoFaults faults;
    friend bool operator==(const State&, const State&) = default;
  };
  State Save() const;
  void Restore(const State& s);

  // The directory's entries with their DOS names, in sorted host order.
  struct Listing {
    std::string dosName;
    std::filesystem::path host;
    uint8_t attr;
  };
  std::vector<Listing> List(const std::filesystem::path& hostDir) const;

 private:
  struct Located {
    int drive = 0;
    std::vector<std::string> parts;  // the components after "X:\"
  };
  static Located Locate(const std::string& fullPath);
  // The host path of parts[0..count) on the drive, with the DOS names met
  // on the way; nullopt when a component is missing.
  std::optional<std::filesystem::path> Walk(const Located& at, size_t count,
                                            std::vector<std::string>* dosNames = nullptr) const;
  // PrepareOpen's checks but the bound of the drive.
  int CheckOpen(const std::string& fullPath, bool forWriting, std::filesystem::path& host);
  // 2 when the folder of a missing file exists, else 3.
  int MissingCode(const Located& at) const;
  // The real folder of the drive a full path names ("" for none).
  const std::string& RootOf(std::string_view fullPath) const;

  std::optional<std::filesystem::path> drives_[26];
  std::string roots_[26];  // real paths, the bounds of writes
  std::string cwd_[26];    // without the drive, "" for the root
  int current_ = 0;
  IoFaults faults_;
  mutable FolderCache folders_;
};

// A path component as DOS reads it: name cut to 8, extension (after the
// first dot) to 3, upper case; "FOO." as "FOO".
std::string Dos83(std::string_view component);

// DOS packed date and time (years 1980..2107, seconds in units of two).
uint16_t PackDosDate(int year, int month, int day);
uint16_t PackDosTime(int hour, int minute, int second);
// A host file's modification time in local time, packed; and the host
// times (access left as it is, modification) of a packed one.
bool HostFileTime(const std::filesystem::path& file, uint16_t& date, uint16_t& time);
bool HostTimes(uint16_t date, uint16_t time, timespec times[2]);

}  // namespace pc98

#endif  // PC98_DOS_FILES_H_
