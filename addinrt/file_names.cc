#include "addinrt/file_names.h"

#include "pc98/dos_path.h"

namespace addinrt {

namespace {

std::string Cut(std::string s) {
  if (s.size() > pc98::kMaxPath) s.resize(pc98::kMaxPath);
  return s;
}

}  // namespace

std::string NameWithoutDirectory(std::string_view path) {
  if (path.empty()) return std::string();
  const pc98::SplitPath p = pc98::Split(path);
  return p.name + p.ext;
}

void CompleteFileName(pc98::DosFiles& files, std::string& path, std::string& dir, std::string& name, std::string& ext,
                      std::string_view defaultExt) {
  path = Cut(files.FullPath(path));
  // A path that ends in its directory part names no entry to look up.
  const pc98::SplitPath typed = pc98::Split(path);
  if (!pc98::HasWildcard(path) && !(typed.name.empty() && typed.ext.empty())) {
    pc98::FindState search;
    pc98::FindEntry found;
    if (files.FindFirst(path, pc98::kAttrDirectory, search, found) == 0 && (found.attr & pc98::kAttrDirectory)) {
      path = Cut(path + "\\");
    }
  }
  const pc98::SplitPath p = pc98::Split(path);
  dir = p.dir;
  name = p.name.empty() ? std::string("*") : p.name;
  ext = p.ext.empty() ? std::string(defaultExt) : p.ext;
  path = Cut(dir + name + ext);
}

}  // namespace addinrt
