#include "pc98/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <system_error>

#include "pc98/dos_names.h"
#include "util/shift_jis.h"

namespace fs = std::filesystem;

namespace pc98 {

std::string Dos83(std::string_view comp) { return DosComponentName(comp); }

namespace {

bool OwnerWritable(const fs::path& p) {
  std::error_code ec;
  fs::file_status st = fs::status(p, ec);
  return !ec && (st.permissions() & fs::perms::owner_write) != fs::perms::none;
}

// A file that is there and has no write permission.
bool ReadOnlyFile(const fs::path& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR);
}

// What a directory search filters by, known without a stat: the folder
// bit, and the hidden bit for a host name beginning with ".".
uint8_t SearchAttributes(const FolderEntry& e) {
  return static_cast<uint8_t>((e.directory ? kAttrDirectory : 0) | (e.hostName[0] == '.' ? kAttrHidden : 0));
}

// All of an entry's attributes; `st` is its host file's stat.
uint8_t Attributes(const FolderEntry& e, const struct stat& st) {
  uint8_t attr = SearchAttributes(e);
  if (!e.directory) attr |= kAttrArchive | ((st.st_mode & S_IWUSR) ? 0 : kAttrReadOnly);
  return attr;
}

}  // namespace

// ---- Dates ------------------------------------------------------------------

uint16_t PackDosDate(int year, int month, int day) {
  year = std::clamp(year, 1980, 2107);
  return static_cast<uint16_t>(((year - 1980) << 9) | ((month & 15) << 5) | (day & 31));
}

uint16_t PackDosTime(int hour, int minute, int second) {
  return static_cast<uint16_t>(((hour & 31) << 11) | ((minute & 63) << 5) | ((second / 2) & 31));
}

namespace {

// A host time as a local DOS date and time; before 1980, 1 January 1980.
bool PackHostTime(std::time_t t, uint16_t& date, uint16_t& time) {
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return false;
  if (tm.tm_year + 1900 < 1980) {
    date = PackDosDate(1980, 1, 1);
    time = 0;
  } else {
    date = PackDosDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    time = PackDosTime(tm.tm_hour, tm.tm_min, tm.tm_sec);
  }
  return true;
}

}  // namespace

bool HostFileTime(const fs::path& file, uint16_t& date, uint16_t& time) {
  struct stat st;
  return stat(file.c_str(), &st) == 0 && PackHostTime(st.st_mtime, date, time);
}

bool HostTimes(uint16_t date, uint16_t time, timespec times[2]) {
  std::tm tm{};
  tm.tm_year = (date >> 9) + 80;
  tm.tm_mon = ((date >> 5) & 15) - 1;
  tm.tm_mday = date & 31;
  tm.tm_hour = time >> 11;
  tm.tm_min = (time >> 5) & 63;
  tm.tm_sec = (time & 31) * 2;
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return false;
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = t;
  times[1].tv_nsec = 0;
  return true;
}

// ---- Drives and paths ---------------------------------------------------------

DosFiles::DosFiles() = default;

DosFiles::State DosFiles::Save() const {
  State s{{}, {}, {}, current_, faults_};
  std::copy(std::begin(drives_), std::end(drives_), s.drives);
  std::copy(std::begin(roots_), std::end(roots_), s.roots);
  std::copy(std::begin(cwd_), std::end(cwd_), s.cwd);
  return s;
}

void DosFiles::Restore(const State& s) {
  std::copy(std::begin(s.drives), std::end(s.drives), drives_);
  std::copy(std::begin(s.roots), std::end(s.roots), roots_);
  std::copy(std::begin(s.cwd), std::end(s.cwd), cwd_);
  current_ = s.current;
  faults_ = s.faults;
}

bool DosFiles::MapDrive(int drive, const fs::path& hostDir) {
  std::error_code ec;
  if (drive < 0 || drive >= 26 || !fs::is_directory(hostDir, ec)) return false;
  std::optional<std::string> root = RealFolder(hostDir);
  if (!root) return false;
  drives_[drive] = fs::absolute(hostDir, ec);
  roots_[drive] = std::move(*root);
  cwd_[drive].clear();
  return true;
}

const std::string& DosFiles::RootOf(std::string_view fullPath) const {
  static const std::string kNone;
  const int drive = fullPath.empty() ? -1 : fullPath[0] - 'A';
  return IsMapped(drive) ? roots_[drive] : kNone;
}

bool DosFiles::IsMapped(int drive) const { return drive >= 0 && drive < 26 && drives_[drive].has_value(); }

std::optional<fs::path> DosFiles::DriveFolder(int drive) const {
  if (!IsMapped(drive)) return std::nullopt;
  return drives_[drive];
}

int DosFiles::SelectDrive(int drive) {
  if (IsMapped(drive)) current_ = drive;
  return NumberOfDrives();
}

int DosFiles::NumberOfDrives() const {
  for (int d = 25; d >= 0; --d)
    if (drives_[d]) return d + 1;
  return 0;
}

std::string DosFiles::CurrentDirectory(int drive) const {
  if (drive < 0 || drive >= 26 || cwd_[drive].empty()) return "\\";
  return cwd_[drive];
}

namespace {

// A path the expansion gives back as it is: "X:\" and ASCII components in
// upper case, none empty, "." or "..", no "/", within 79 bytes. Most paths
// a program passes on are full paths it was given.
bool IsFullPath(std::string_view path) {
  if (path.size() < 3 || path.size() > kMaxPath || path[0] < 'A' || path[0] > 'Z' || path[1] != ':' ||
      path[2] != '\\') {
    return false;
  }
  size_t start = 3;  // of the component
  for (size_t i = 3; i <= path.size(); ++i) {
    const char c = i < path.size() ? path[i] : '\\';
    if (c == '\\') {
      const std::string_view comp = path.substr(start, i - start);
      if ((comp.empty() && i < path.size()) || comp == "." || comp == "..") return false;
      start = i + 1;
    } else if (static_cast<unsigned char>(c) >= 0x80 || c == '/' || (c >= 'a' && c <= 'z')) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string DosFiles::FullPath(std::string_view path) const {
  if (IsFullPath(path)) return std::string(path);
  std::string p(path);
  for (size_t i = 0; i < p.size(); i += util::Cp932CharLength(p, i))
    if (p[i] == '/') p[i] = '\\';
  int drive = current_;
  std::string_view rest = p;
  if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0])) &&
      static_cast<unsigned char>(p[0]) < 0x80) {
    drive = std::toupper(static_cast<unsigned char>(p[0])) - 'A';
    rest.remove_prefix(2);
  }

  std::vector<std::string> parts;
  bool endsInSeparator = true;  // an empty rest names the directory itself
  auto add = [&](std::string_view s) {
    std::string comp;
    auto flush = [&] {
      if (comp == "..") {
        if (!parts.empty()) parts.pop_back();  // the root's parent is the root
      } else if (!comp.empty() && comp != ".") {
        parts.push_back(UpperAsciiPairwise(comp));
      }
      comp.clear();
    };
    for (size_t i = 0; i < s.size();) {
      size_t n = util::Cp932CharLength(s, i);
      if (n == 1 && s[i] == '\\') {
        flush();
        endsInSeparator = true;
      } else {
        comp.append(s.substr(i, n));
        endsInSeparator = false;
      }
      i += n;
    }
    flush();
  };
  if (rest.empty() || rest[0] != '\\') add(cwd_[drive]);
  endsInSeparator = true;
  add(rest);

  std::string out{static_cast<char>('A' + drive), ':', '\\'};
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '\\';
    out += parts[i];
  }
  if (endsInSeparator && !parts.empty()) out += '\\';
  return std::string(util::CutWhole(out, kMaxPath, util::LeadBytes::kConsole));
}

DosFiles::Located DosFiles::Locate(const std::string& full) {
  Located at;
  at.drive = full[0] - 'A';
  std::string comp;
  for (size_t i = 3; i < full.size();) {
    size_t n = util::Cp932CharLength(full, i);
    if (n == 1 && full[i] == '\\') {
      if (!comp.empty()) at.parts.push_back(comp);
      comp.clear();
    } else {
      comp.append(full, i, n);
    }
    i += n;
  }
  if (!comp.empty()) at.parts.push_back(comp);
  return at;
}

std::optional<fs::path> DosFiles::Walk(const Located& at, size_t count, std::vector<std::string>* dosNames) const {
  if (!IsMapped(at.drive)) return std::nullopt;
  fs::path cur = *drives_[at.drive];
  for (size_t i = 0; i < count; ++i) {
    auto folder = folders_.Get(cur);
    const FolderEntry* e = folder->Find(Dos83(at.parts[i]));
    if (!e) return std::nullopt;
    if (i + 1 < count && !e->directory) return std::nullopt;
    cur /= e->hostName;
    if (dosNames) dosNames->push_back(e->dosName);
  }
  return cur;
}

int DosFiles::MissingCode(const Located& at) const {
  if (at.parts.empty()) return kDosPathNotFound;
  std::error_code ec;
  auto folder = Walk(at, at.parts.size() - 1);
  return folder && fs::is_directory(*folder, ec) ? kDosFileNotFound : kDosPathNotFound;
}

int DosFiles::ChangeDirectory(std::string_view path) {
  Located at = Locate(FullPath(path));
  std::vector<std::string> names;
  auto dir = Walk(at, at.parts.size(), &names);
  std::error_code ec;
  if (!dir || !fs::is_directory(*dir, ec)) return kDosPathNotFound;
  std::string cwd;
  for (const std::string& n : names) cwd += "\\" + n;
  cwd_[at.drive] = cwd;
  return 0;
}

// ---- Listing --------------------------------------------------------------------

std::vector<DosFiles::Listing> DosFiles::List(const fs::path& hostDir) const {
  std::vector<Listing> out;
  const std::shared_ptr<const FolderIndex> index = folders_.Get(hostDir);
  for (const FolderEntry& e : index->entries()) {
    fs::path host = hostDir / e.hostName;
    struct stat st;
    if (::stat(host.c_str(), &st) == 0) out.push_back({e.dosName, std::move(host), Attributes(e, st)});
  }
  return out;
}

// ---- Look-ups ---------------------------------------------------------------------

std::optional<fs::path> DosFiles::Resolve(std::string_view dosPath) const {
  std::string full = FullPath(dosPath);
  if (HasWildcard(full)) return std::nullopt;
  Located at = Locate(full);
  return Walk(at, at.parts.size());
}

std::optional<fs::path> DosFiles::ResolveForCreate(std::string_view dosPath) const {
  fs::path host;
  if (ResolveForWriting(dosPath, host) != 0) return std::nullopt;
  return host;
}

int DosFiles::ResolveForWriting(std::string_view dosPath, fs::path& host) const {
  std::string full = FullPath(dosPath);
  Located at = Locate(full);
  if (!IsMapped(at.drive)) return kDosPathNotFound;
  if (HasWildcard(full)) return kDosFileNotFound;
  if (at.parts.empty()) return kDosAccessDenied;
  auto folder = Walk(at, at.parts.size() - 1);
  const std::shared_ptr<const FolderIndex> index = folder ? folders_.Lookup(*folder) : nullptr;
  if (!index) return kDosPathNotFound;
  std::string name = Dos83(at.parts.back());
  if (const FolderEntry* e = index->Find(name)) {
    host = *folder / e->hostName;
  } else if (IsValid83(name)) {
    host = *folder / DosNameToHost(name);
  } else {
    return kDosPathNotFound;
  }
  return CheckWriteInside(RootOf(full), host);
}

int DosFiles::PrepareOpen(std::string_view dosPath, bool forWriting, fs::path& host) {
  const std::string full = FullPath(dosPath);
  if (const int error = CheckOpen(full, forWriting, host)) return error;
  return forWriting ? CheckWriteInside(RootOf(full), host) : 0;
}

int DosFiles::CheckOpen(const std::string& full, bool forWriting, fs::path& host) {
  if (auto code = faults_.OpenFailure(full)) return *code;
  if (faults_.TakeVanish(full)) {
    if (auto gone = Resolve(full)) {
      RemoveInside(RootOf(full), *gone);
      folders_.Forget(gone->parent_path());
    }
  }
  Located at = Locate(full);
  if (!IsMapped(at.drive)) return kDosPathNotFound;
  if (HasWildcard(full)) return kDosFileNotFound;
  if (at.parts.empty()) return kDosAccessDenied;
  auto folder = Walk(at, at.parts.size() - 1);
  const std::shared_ptr<const FolderIndex> index = folder ? folders_.Lookup(*folder) : nullptr;
  if (!index) return kDosPathNotFound;

  std::string name = Dos83(at.parts.back());
  const FolderEntry* found = index->Find(name);
  if (!forWriting) {
    if (!found) return kDosFileNotFound;
    if (found->directory) return kDosAccessDenied;
    host = *folder / found->hostName;
    return 0;
  }
  if (!OwnerWritable(*folder)) return kDosAccessDenied;
  if (found) {
    host = *folder / found->hostName;
    if (found->directory || ReadOnlyFile(host)) return kDosAccessDenied;
  } else {
    if (!IsValid83(name)) return kDosPathNotFound;
    host = *folder / DosNameToHost(name);
    folders_.Forget(*folder);  // the caller makes the file
  }
  return 0;
}

int DosFiles::OpenFile(std::string_view dosPath, bool forWriting, UniqueFd& fd, fs::path& host) {
  const std::string full = FullPath(dosPath);
  if (const int error = CheckOpen(full, forWriting, host)) return error;
  if (forWriting) return OpenForWritingInside(RootOf(full), host, fd);
  fd = UniqueFd(::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) return errno == ENOENT ? kDosFileNotFound : kDosAccessDenied;
  return 0;
}

int DosFiles::GetFileTime(std::string_view dosPath, uint16_t& date, uint16_t& time) const {
  std::string full = FullPath(dosPath);
  auto host = Resolve(full);
  if (!host) return MissingCode(Locate(full));
  return HostFileTime(*host, date, time) ? 0 : kDosAccessDenied;
}

int DosFiles::SetFileTime(std::string_view dosPath, uint16_t date, uint16_t time) {
  std::string full = FullPath(dosPath);
  auto host = Resolve(full);
  if (!host) return MissingCode(Locate(full));
  timespec times[2];
  if (!HostTimes(date, time, times)) return kDosAccessDenied;
  return SetTimesInside(RootOf(full), *host, times);
}

int DosFiles::SetOpenFileTime(std::string_view dosPath, int fd, const fs::path& host, uint16_t date, uint16_t time) {
  if (CheckOpenFileInside(RootOf(FullPath(dosPath)), fd, host) != 0) return kDosAccessDenied;
  timespec times[2];
  if (!HostTimes(date, time, times) || ::futimens(fd, times) != 0) return kDosAccessDenied;
  return 0;
}

// ---- Directory search -----------------------------------------------------------------

int DosFiles::FindFirst(std::string_view pattern, uint8_t attrMask, FindState& state, FindEntry& out) {
  state = FindState{};
  std::string full = FullPath(pattern);
  Located at = Locate(full);
  if (!IsMapped(at.drive)) return kDosPathNotFound;
  if (at.parts.empty()) return kDosFileNotFound;
  auto folder = Walk(at, at.parts.size() - 1);
  const std::shared_ptr<const FolderIndex> index = folder ? folders_.Lookup(*folder) : nullptr;
  if (!index) return kDosPathNotFound;
  const std::string& mask = at.parts.back();

  // Only the hidden, system and directory bits filter; a mask of the volume
  // bit alone asks for the label, which this machine does not have.
  auto admitted = [&](uint8_t attr) {
    return attrMask != kAttrVolume && (attr & (kAttrHidden | kAttrSystem | kAttrDirectory) & ~attrMask) == 0;
  };
  // One stat for the attributes, the time and the size; an entry gone since
  // its folder was read is passed over.
  auto add = [&](std::string name, const fs::path& host, const FolderEntry* e) {
    struct stat st;
    if (::stat(host.c_str(), &st) != 0) return;
    FindEntry f{std::move(name), e ? Attributes(*e, st) : kAttrDirectory, 0, 0, 0};
    PackHostTime(st.st_mtime, f.date, f.time);
    if (!(f.attr & kAttrDirectory))
      f.size = static_cast<uint32_t>(std::min<uintmax_t>(static_cast<uintmax_t>(st.st_size), UINT32_MAX));
    state.matches.push_back(std::move(f));
  };

  if (at.parts.size() > 1) {
    auto parent = Walk(at, at.parts.size() - 2);
    for (const char* dot : {".", ".."})
      if (admitted(kAttrDirectory) && WildcardMatch(mask, dot)) add(dot, dot[1] ? *parent : *folder, nullptr);
  }
  // The host's own files (names beginning with ".": a lock, a temporary
  // file, .git) are hidden, and no wildcard lists them even when the mask
  // admits hidden files, as the file selector's does; asked for by name
  // they are found as hidden files.
  const bool listing = HasWildcard(mask);
  auto offer = [&](const FolderEntry& e) {
    if (listing && e.hostName[0] == '.') return;
    if (admitted(SearchAttributes(e)) && WildcardMatch(mask, e.dosName)) add(e.dosName, *folder / e.hostName, &e);
  };
  if (HasWildcard(mask) || mask.find(' ') != std::string::npos) {
    for (const FolderEntry& e : index->entries()) offer(e);
  } else if (const FolderEntry* e = index->Find(Dos83(mask))) {
    offer(*e);  // a plain name matches its 8.3 form only
  }

  if (state.matches.empty()) return HasWildcard(mask) ? kDosNoMoreFiles : kDosFileNotFound;
  return FindNext(state, out);
}

int DosFiles::FindNext(FindState& state, FindEntry& out) {
  if (state.next >= state.matches.size()) return kDosNoMoreFiles;
  out = state.matches[state.next++];
  return 0;
}

}  // namespace pc98
