#include "pc98/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <set>
#include <system_error>

#include "util/shift_jis.h"
#include "util/utf8.h"

namespace fs = std::filesystem;

namespace pc98 {
namespace {

// ---- Host names and DOS names -------------------------------------------
// The host's names are UTF-8, DOS's are Shift-JIS. A name goes across only
// when it converts both ways unchanged; otherwise its bytes stay as they are.

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A name in the other form, through the one converter, when it comes back
// unchanged (so each side has one name for the file).
std::optional<std::string> ExactDosName(std::string_view host) {
  std::optional<std::string> dos = util::Utf8ToCp932Exact(host);
  if (!dos || util::Cp932ToUtf8Exact(*dos) != host) return std::nullopt;
  return dos;
}

std::optional<std::string> ExactHostName(std::string_view dos) {
  std::optional<std::string> host = util::Cp932ToUtf8Exact(dos);
  if (!host || util::Utf8ToCp932Exact(*host) != dos) return std::nullopt;
  return host;
}

// The UTF-8 characters of s, or nothing if s is not UTF-8.
std::optional<std::vector<std::string_view>> Utf8Chars(std::string_view s) {
  std::vector<std::string_view> chars;
  while (!s.empty()) {
    const size_t n = util::Utf8Length(s);
    if (n == 0) return std::nullopt;
    chars.push_back(s.substr(0, n));
    s.remove_prefix(n);
  }
  return chars;
}

struct DosForm {
  std::string name;
  bool exact = true;  // false: characters were lost, the name needs an alias
};

DosForm HostNameToDos(const std::string& host) {
  if (IsAscii(host)) return {host, true};
  if (auto sj = ExactDosName(host)) return {*sj, true};
  auto chars = Utf8Chars(host);
  if (!chars) return {host, true};  // not UTF-8: taken as Shift-JIS bytes
  DosForm form{"", false};
  for (std::string_view ch : *chars)
    if (auto sj = ExactDosName(ch)) form.name += *sj;
  return form;
}

std::string DosNameToHost(const std::string& dos) {
  if (IsAscii(dos)) return dos;
  if (auto u = ExactHostName(dos)) return *u;
  return dos;
}

// ---- 8.3 names ------------------------------------------------------------

bool IsNameChar(std::string_view s, size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  if (util::Cp932CharLength(s, i) == 2) return true;
  if (util::IsCp932LeadByte(c)) return false;  // a lead byte without its trail
  return c != '.' && IsValid83(std::string(1, static_cast<char>(c)));
}

// The first `max` bytes of the characters of s that a DOS name may hold.
std::string ValidChars(std::string_view s, size_t max) {
  std::string out;
  for (size_t i = 0; i < s.size(); i += util::Cp932CharLength(s, i)) {
    size_t n = util::Cp932CharLength(s, i);
    if (!IsNameChar(s, i)) continue;
    if (out.size() + n > max) break;
    out.append(s.substr(i, n));
  }
  return UpperAsciiPairwise(out);
}

// NAME~n.EXT for a host name that has no 8.3 form of its own.
std::string AliasFor(std::string_view form, int number) {
  size_t lastDot = std::string_view::npos;
  for (size_t i = 0; i < form.size(); i += util::Cp932CharLength(form, i))
    if (form[i] == '.') lastDot = i;
  std::string_view base = form, ext;
  if (lastDot != std::string_view::npos && lastDot > 0) {
    base = form.substr(0, lastDot);
    ext = form.substr(lastDot + 1);
  }
  std::string digits = "~" + std::to_string(number);
  std::string alias = CutPairwise(ValidChars(base, 6), 8 - digits.size()) + digits;
  std::string e = ValidChars(ext, 3);
  if (!e.empty()) alias += "." + e;
  return alias;
}

// A component as DOS reads it: name cut to 8, extension to 3, "FOO." as
// "FOO".
std::string Dos83(std::string_view comp) {
  if (comp == "." || comp == "..") return std::string(comp);
  size_t dot = comp.find('.');
  std::string out = CutPairwise(comp.substr(0, dot), 8);
  if (dot != std::string_view::npos && dot + 1 < comp.size())
    out += "." + CutPairwise(comp.substr(dot + 1), 3);
  return UpperAsciiPairwise(out);
}

bool OwnerWritable(const fs::path& p) {
  std::error_code ec;
  fs::file_status st = fs::status(p, ec);
  return !ec && (st.permissions() & fs::perms::owner_write) != fs::perms::none;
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

bool HostFileTime(const fs::path& file, uint16_t& date, uint16_t& time) {
  struct stat st;
  if (stat(file.c_str(), &st) != 0) return false;
  std::tm tm{};
  if (!localtime_r(&st.st_mtime, &tm)) return false;
  if (tm.tm_year + 1900 < 1980) {
    date = PackDosDate(1980, 1, 1);
    time = 0;
  } else {
    date = PackDosDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    time = PackDosTime(tm.tm_hour, tm.tm_min, tm.tm_sec);
  }
  return true;
}

bool SetHostFileTime(const fs::path& file, uint16_t date, uint16_t time) {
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
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = t;
  times[1].tv_nsec = 0;
  return utimensat(AT_FDCWD, file.c_str(), times, 0) == 0;
}

// ---- Drives and paths ---------------------------------------------------------

DosFiles::DosFiles() = default;

bool DosFiles::MapDrive(int drive, const fs::path& hostDir) {
  std::error_code ec;
  if (drive < 0 || drive >= 26 || !fs::is_directory(hostDir, ec)) return false;
  drives_[drive] = fs::absolute(hostDir, ec);
  cwd_[drive].clear();
  return true;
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

std::string DosFiles::FullPath(std::string_view path) const {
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
  return CutPairwise(out, kMaxPath);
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

std::optional<fs::path> DosFiles::Walk(const Located& at, size_t count,
                                        std::vector<std::string>* dosNames) const {
  if (!IsMapped(at.drive)) return std::nullopt;
  fs::path cur = *drives_[at.drive];
  for (size_t i = 0; i < count; ++i) {
    std::string want = Dos83(at.parts[i]);
    std::vector<Listing> entries = List(cur);
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const Listing& l) { return l.dosName == want; });
    if (it == entries.end()) return std::nullopt;
    if (i + 1 < count && !(it->attr & kAttrDirectory)) return std::nullopt;
    cur = it->host;
    if (dosNames) dosNames->push_back(it->dosName);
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
  struct Item {
    std::string hostName;
    fs::path host;
    uint8_t attr;
    DosForm form;
  };
  std::vector<Item> items;
  std::error_code ec;
  for (fs::directory_iterator it(hostDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code sec;
    fs::file_status st = it->status(sec);
    if (sec) continue;
    uint8_t attr;
    if (fs::is_directory(st)) {
      attr = kAttrDirectory;
    } else if (fs::is_regular_file(st)) {
      attr = kAttrArchive;
      if ((st.permissions() & fs::perms::owner_write) == fs::perms::none) attr |= kAttrReadOnly;
    } else {
      continue;
    }
    std::string name = it->path().filename().native();
    if (!name.empty() && name[0] == '.') attr |= kAttrHidden;
    items.push_back({name, it->path(), attr, HostNameToDos(name)});
  }
  std::sort(items.begin(), items.end(),
            [](const Item& a, const Item& b) { return a.hostName < b.hostName; });

  // Names that are 8.3 keep them, first in sorted order on a case clash;
  // the rest get aliases in the same order.
  std::vector<std::string> dos(items.size());
  std::set<std::string> taken;
  for (size_t i = 0; i < items.size(); ++i) {
    const DosForm& f = items[i].form;
    if (!f.exact || !IsValid83(f.name)) continue;
    std::string up = UpperAsciiPairwise(f.name);
    if (taken.insert(up).second) dos[i] = up;
  }
  for (size_t i = 0; i < items.size(); ++i) {
    if (!dos[i].empty()) continue;
    for (int n = 1; n < 1000000; ++n) {
      std::string alias = AliasFor(items[i].form.name, n);
      if (taken.insert(alias).second) {
        dos[i] = alias;
        break;
      }
    }
  }

  std::vector<Listing> out;
  out.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i)
    if (!dos[i].empty()) out.push_back({dos[i], items[i].host, items[i].attr});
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
  std::string full = FullPath(dosPath);
  if (HasWildcard(full)) return std::nullopt;
  Located at = Locate(full);
  if (at.parts.empty()) return std::nullopt;
  auto folder = Walk(at, at.parts.size() - 1);
  std::error_code ec;
  if (!folder || !fs::is_directory(*folder, ec)) return std::nullopt;
  std::string name = Dos83(at.parts.back());
  for (const Listing& l : List(*folder))
    if (l.dosName == name) return l.host;
  if (!IsValid83(name)) return std::nullopt;
  return *folder / DosNameToHost(name);
}

int DosFiles::PrepareOpen(std::string_view dosPath, bool forWriting, fs::path& host) {
  std::string full = FullPath(dosPath);
  if (auto code = faults_.OpenFailure(full)) return *code;
  if (faults_.TakeVanish(full)) {
    std::error_code ec;
    if (auto gone = Resolve(full)) fs::remove(*gone, ec);
  }
  Located at = Locate(full);
  if (!IsMapped(at.drive)) return kDosPathNotFound;
  if (HasWildcard(full)) return kDosFileNotFound;
  if (at.parts.empty()) return kDosAccessDenied;
  auto folder = Walk(at, at.parts.size() - 1);
  std::error_code ec;
  if (!folder || !fs::is_directory(*folder, ec)) return kDosPathNotFound;

  std::string name = Dos83(at.parts.back());
  std::optional<Listing> found;
  for (Listing& l : List(*folder))
    if (l.dosName == name) found = std::move(l);
  if (!forWriting) {
    if (!found) return kDosFileNotFound;
    if (found->attr & kAttrDirectory) return kDosAccessDenied;
    host = found->host;
    return 0;
  }
  if (!OwnerWritable(*folder)) return kDosAccessDenied;
  if (found) {
    if (found->attr & (kAttrDirectory | kAttrReadOnly)) return kDosAccessDenied;
    host = found->host;
    return 0;
  }
  if (!IsValid83(name)) return kDosPathNotFound;
  host = *folder / DosNameToHost(name);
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
  return SetHostFileTime(*host, date, time) ? 0 : kDosAccessDenied;
}

// ---- Directory search -----------------------------------------------------------------

int DosFiles::FindFirst(std::string_view pattern, uint8_t attrMask, FindState& state, FindEntry& out) {
  state = FindState{};
  std::string full = FullPath(pattern);
  Located at = Locate(full);
  if (!IsMapped(at.drive)) return kDosPathNotFound;
  if (at.parts.empty()) return kDosFileNotFound;
  auto folder = Walk(at, at.parts.size() - 1);
  std::error_code ec;
  if (!folder || !fs::is_directory(*folder, ec)) return kDosPathNotFound;
  const std::string& mask = at.parts.back();

  auto entry = [](std::string name, uint8_t attr, const fs::path& host) {
    FindEntry e{std::move(name), attr, 0, 0, 0};
    HostFileTime(host, e.date, e.time);
    if (!(attr & kAttrDirectory)) {
      std::error_code sec;
      uintmax_t size = fs::file_size(host, sec);
      e.size = sec ? 0 : static_cast<uint32_t>(std::min<uintmax_t>(size, UINT32_MAX));
    }
    return e;
  };
  // Only the hidden, system and directory bits filter; a mask of the volume
  // bit alone asks for the label, which this machine does not have.
  auto admitted = [&](uint8_t attr) {
    return attrMask != kAttrVolume &&
           (attr & (kAttrHidden | kAttrSystem | kAttrDirectory) & ~attrMask) == 0;
  };

  if (at.parts.size() > 1) {
    auto parent = Walk(at, at.parts.size() - 2);
    for (const char* dot : {".", ".."})
      if (admitted(kAttrDirectory) && WildcardMatch(mask, dot))
        state.matches.push_back(entry(dot, kAttrDirectory, dot[1] ? *parent : *folder));
  }
  for (const Listing& l : List(*folder))
    if (admitted(l.attr) && WildcardMatch(mask, l.dosName))
      state.matches.push_back(entry(l.dosName, l.attr, l.host));

  if (state.matches.empty()) return HasWildcard(mask) ? kDosNoMoreFiles : kDosFileNotFound;
  return FindNext(state, out);
}

int DosFiles::FindNext(FindState& state, FindEntry& out) {
  if (state.next >= state.matches.size()) return kDosNoMoreFiles;
  out = state.matches[state.next++];
  return 0;
}

}  // namespace pc98
