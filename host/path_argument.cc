#include "host/path_argument.h"

#include <optional>
#include <vector>

#include "pc98/dos_path.h"
#include "pc98/sjis.h"
#include "util/shift_jis.h"

namespace host {
namespace {

namespace fs = std::filesystem;

bool IsDosForm(std::string_view typed) {
  const bool drive = typed.size() >= 2 && typed[1] == ':' &&
                     ((typed[0] >= 'A' && typed[0] <= 'Z') || (typed[0] >= 'a' && typed[0] <= 'z'));
  return drive || typed.find('\\') != std::string_view::npos;
}

std::string Utf8(std::string_view sjis) { return pc98::SjisToUtf8(sjis); }

std::string UpperAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

std::string Quoted(std::string_view typed) { return "\"" + std::string(typed) + "\""; }

// The drives as a user reads them: "A: /home/me/work, B: /data".
std::string DriveList(pc98::DosFiles& files) {
  std::string out;
  for (int d = 0; d < 26; ++d) {
    if (std::optional<fs::path> dir = files.DriveFolder(d)) {
      out += (out.empty() ? "" : ", ") + std::string(1, static_cast<char>('A' + d)) + ": " + dir->string();
    }
  }
  return out;
}

util::Status OutsideTheDrives(pc98::DosFiles& files, std::string_view typed, const fs::path& where) {
  std::string what = Quoted(typed);
  if (fs::path(std::string(typed)) != where) what += " (" + where.string() + ")";
  return util::Status::Error(what + " is outside every drive (" + DriveList(files) +
                             "); --drive X=DIR makes a folder a drive");
}

util::Status TooLong(std::string_view typed, const std::string& dos) {
  return util::Status::Error(Quoted(typed) + ": its DOS path " + Utf8(dos) + " is longer than the 79 bytes DOS allows");
}

bool SameName(std::string_view typedSjis, std::string_view dosName) {
  return pc98::UpperAsciiPairwise(typedSjis) == dosName;
}

// The folder part of a full DOS path, ending in "\".
std::string FolderOf(const std::string& full) {
  size_t cut = 0;
  for (size_t i = 0; i < full.size(); i += util::Cp932CharLength(full, i)) {
    if (full[i] == '\\') cut = i + 1;
  }
  return full.substr(0, cut);
}

std::string LastName(const std::string& full) { return full.substr(FolderOf(full).size()); }

// The DOS name a new file of host name `name` gets; "" when none can be
// made. The extension is what follows the last dot, as on the host.
std::string NewDosName(std::string_view name) {
  const std::optional<std::string> sjis = util::Utf8ToCp932Exact(name);
  if (!sjis) return "";
  const size_t lastDot = sjis->rfind('.');
  std::string stem, ext;
  for (size_t i = 0; i < sjis->size();) {
    const size_t n = util::Cp932CharLength(*sjis, i);
    std::string& part = lastDot != std::string::npos && i > lastDot ? ext : stem;
    if (n == 2 || pc98::IsNameByte(static_cast<unsigned char>((*sjis)[i]))) part.append(*sjis, i, n);
    i += n;
  }
  if (stem.empty()) return "";
  std::string dos = pc98::DosComponentName(ext.empty() ? stem : stem + "." + ext);
  return pc98::IsValid83(dos) ? dos : "";
}

struct Found {
  std::string dosName;
  fs::path host;
  bool directory = false;
};

// The entry of `folder` that a typed name means: its host name exactly, or
// else its DOS name in any case.
std::optional<Found> FindIn(pc98::DosFiles& files, const fs::path& folder, const std::string& name) {
  const std::vector<pc98::DosFiles::Listing> entries = files.List(folder);
  for (const pc98::DosFiles::Listing& e : entries) {
    if (e.host.filename() == name) return Found{e.dosName, e.host, (e.attr & pc98::kAttrDirectory) != 0};
  }
  const std::optional<std::string> sjis = util::Utf8ToCp932Exact(name);
  if (!sjis || !pc98::IsValid83(*sjis)) return std::nullopt;
  const std::string dos = pc98::UpperAsciiPairwise(*sjis);
  for (const pc98::DosFiles::Listing& e : entries) {
    if (e.dosName == dos) return Found{e.dosName, e.host, (e.attr & pc98::kAttrDirectory) != 0};
  }
  return std::nullopt;
}

// The drive whose folder holds `where` (the deepest, when folders nest),
// and the way from its folder there.
struct Inside {
  int drive = -1;
  fs::path rest;
};
Inside DriveHolding(pc98::DosFiles& files, const fs::path& where) {
  Inside best;
  size_t bestDepth = 0;
  auto consider = [&](int d, const fs::path& root, const fs::path& path) {
    const fs::path rel = path.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") return;
    const size_t depth = static_cast<size_t>(std::distance(root.begin(), root.end()));
    if (best.drive < 0 || depth > bestDepth) {
      best = {d, rel};
      bestDepth = depth;
    }
  };
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(where, ec);
  for (int d = 0; d < 26; ++d) {
    const std::optional<fs::path> dir = files.DriveFolder(d);
    if (!dir) continue;
    const fs::path root = (fs::absolute(*dir, ec) / "").lexically_normal().parent_path();
    consider(d, root, where);
    if (best.drive == d) continue;
    // The drive or the argument reached through a link.
    const fs::path realRoot = fs::weakly_canonical(root, ec);
    if (!ec && !real.empty()) consider(d, realRoot, real);
  }
  return best;
}

util::Result<DosPathArgument> FromHostPath(pc98::DosFiles& files, std::string_view typed, PathWanted wanted) {
  fs::path given{std::string(typed)};
  fs::path where = given;
  if (given.is_relative()) {
    const std::optional<fs::path> here = files.Resolve(files.FullPath(""));
    if (!here) return util::Status::Error(Quoted(typed) + ": the current DOS directory is not there");
    std::error_code ec;
    where = fs::absolute(*here, ec) / given;
  }
  where = (where / "").lexically_normal().parent_path();
  const Inside inside = DriveHolding(files, where);
  if (inside.drive < 0) return OutsideTheDrives(files, typed, where);

  DosPathArgument out;
  out.typed = std::string(typed);
  out.dosPath = std::string(1, static_cast<char>('A' + inside.drive)) + ":\\";
  fs::path folder = *files.DriveFolder(inside.drive);
  std::vector<std::string> names;
  for (const fs::path& part : inside.rest) {
    if (part != ".") names.push_back(part.string());
  }
  if (names.empty()) return util::Status::Error(Quoted(typed) + " is the folder " + Utf8(out.dosPath) + ", not a file");
  for (size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    const std::string& name = names[i];
    const std::optional<Found> found = FindIn(files, folder, name);
    if (found) {
      const std::optional<std::string> sjis = util::Utf8ToCp932Exact(name);
      if (!sjis || !SameName(*sjis, found->dosName)) out.renamed = true;
      out.dosPath += found->dosName;
      if (last && found->directory) {
        return util::Status::Error(Quoted(typed) + " is a folder (" + Utf8(out.dosPath) + "), not a file");
      }
      if (!last && !found->directory) {
        return util::Status::Error(Quoted(typed) + ": " + Utf8(out.dosPath) + " is a file, not a folder");
      }
      if (!last) out.dosPath += '\\';
      folder = found->host;
      continue;
    }
    const std::string missing = (given.is_absolute() ? std::string(typed) : Utf8(out.dosPath) + UpperAscii(name));
    if (!last) return util::Status::Error(missing + ": no such folder");
    if (wanted == PathWanted::kFile) return util::Status::Error(missing + ": no such file");
    const std::string dos = NewDosName(name);
    if (dos.empty()) return util::Status::Error(Quoted(typed) + ": no DOS name can be made of \"" + name + "\"");
    if (!SameName(util::Utf8ToCp932(name), dos)) out.renamed = true;
    out.dosPath += dos;
    // The name DOS gives it may be a folder's already.
    if (const std::optional<Found> taken = FindIn(files, folder, pc98::SjisToUtf8(dos)); taken && taken->directory) {
      return util::Status::Error(Quoted(typed) + " would be " + Utf8(out.dosPath) + ", which is a folder");
    }
  }
  if (out.dosPath.size() > pc98::kMaxPath) return TooLong(typed, out.dosPath);
  return out;
}

// ".." that would climb above the root of its drive, which DOS would
// silently keep at the root.
bool ClimbsAboveRoot(pc98::DosFiles& files, const std::string& sjis) {
  std::string_view rest = sjis;
  int drive = files.CurrentDrive();
  if (rest.size() >= 2 && rest[1] == ':') {
    drive = pc98::UpperAsciiPairwise(rest.substr(0, 1))[0] - 'A';
    rest.remove_prefix(2);
  }
  int depth = 0;
  auto walk = [&depth](std::string_view path) {
    std::string part;
    auto take = [&] {
      if (part == "..")
        --depth;
      else if (!part.empty() && part != ".")
        ++depth;
      part.clear();
      return depth >= 0;
    };
    for (size_t i = 0; i < path.size(); i += util::Cp932CharLength(path, i)) {
      if (path[i] == '\\' || path[i] == '/') {
        if (!take()) return false;
      } else {
        part.append(path.substr(i, util::Cp932CharLength(path, i)));
      }
    }
    return take();
  };
  if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) {
    if (!walk(files.CurrentDirectory(drive))) return false;
  }
  return !walk(rest);
}

// Each name of a full DOS path as DOS reads it (cut to 8.3).
std::string CutNames(const std::string& full) {
  std::string out, part;
  for (size_t i = 0; i < full.size(); i += util::Cp932CharLength(full, i)) {
    if (full[i] == '\\') {
      out += pc98::DosComponentName(part) + '\\';
      part.clear();
    } else {
      part.append(full, i, util::Cp932CharLength(full, i));
    }
  }
  return out + (part.empty() ? "" : pc98::DosComponentName(part));
}

util::Result<DosPathArgument> FromDosPath(pc98::DosFiles& files, std::string_view typed, PathWanted wanted) {
  const std::optional<std::string> sjis = util::Utf8ToCp932Exact(typed);
  if (!sjis)
    return util::Status::Error(Quoted(typed) + ": a character of it is not in Shift-JIS, so no DOS path holds it");
  if (sjis->size() >= 2 && (*sjis)[1] == ':') {
    const std::string letter = pc98::UpperAsciiPairwise(sjis->substr(0, 1));
    if (!files.IsMapped(letter[0] - 'A')) {
      return util::Status::Error(Quoted(typed) + ": " + letter + ": is no drive (" + DriveList(files) + "); --drive " +
                                 letter + "=DIR makes a folder that drive");
    }
  }
  if (ClimbsAboveRoot(files, *sjis)) {
    return util::Status::Error(Quoted(typed) + ": \"..\" above the root of its drive");
  }
  const std::string expanded = files.FullPath(*sjis);
  if (LastName(expanded).empty()) return util::Status::Error(Utf8(expanded) + " is a folder, not a file");
  // The expansion keeps 79 bytes: a longer path loses its end.
  std::string slashes = pc98::UpperAsciiPairwise(*sjis);
  for (size_t i = 0; i < slashes.size(); i += util::Cp932CharLength(slashes, i)) {
    if (slashes[i] == '/') slashes[i] = '\\';
  }
  if (slashes.size() >= 2 && slashes[1] == ':') slashes.insert(2, "\\");
  const std::string typedName = LastName(slashes);
  if (expanded.size() >= pc98::kMaxPath && typedName != LastName(expanded)) {
    return util::Status::Error(Quoted(typed) + " is longer than the 79 bytes of a DOS path");
  }
  DosPathArgument out;
  out.typed = std::string(typed);
  out.dosPath = CutNames(expanded);
  out.renamed = out.dosPath != expanded;
  pc98::FindState state;
  pc98::FindEntry entry;
  const uint8_t all = pc98::kAttrReadOnly | pc98::kAttrHidden | pc98::kAttrArchive | pc98::kAttrDirectory;
  if (files.FindFirst(out.dosPath, all, state, entry) == 0) {
    if (entry.attr & pc98::kAttrDirectory) return util::Status::Error(Utf8(out.dosPath) + " is a folder, not a file");
    return out;
  }
  if (wanted == PathWanted::kFile) return util::Status::Error(Utf8(out.dosPath) + ": no such file");
  const std::optional<fs::path> folder = files.Resolve(FolderOf(out.dosPath));
  std::error_code ec;
  if (!folder || !fs::is_directory(*folder, ec)) {
    return util::Status::Error(Utf8(out.dosPath) + ": no such folder " + Utf8(FolderOf(out.dosPath)));
  }
  if (!pc98::IsValid83(LastName(out.dosPath))) {
    return util::Status::Error(Utf8(out.dosPath) + ": not a DOS file name (8.3, no blanks)");
  }
  return out;
}

}  // namespace

std::string DosPathArgument::Note() const { return renamed ? " (the DOS name of " + typed + ")" : ""; }

util::Result<DosPathArgument> DosPathOf(pc98::DosFiles& files, std::string_view typed, PathWanted wanted) {
  if (typed.empty()) return util::Status::Error("no path given");
  if (pc98::HasWildcard(typed)) return util::Status::Error(Quoted(typed) + ": a wildcard names no one file");
  return IsDosForm(typed) ? FromDosPath(files, typed, wanted) : FromHostPath(files, typed, wanted);
}

}  // namespace host
