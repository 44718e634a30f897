#include "testing/temp_folder.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace kxtest {
namespace fs = std::filesystem;

namespace {

// A prefix a file name can hold (a test's parameters may bring a "/").
std::string NameSafe(std::string_view prefix) {
  std::string out;
  for (char c : prefix) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    out += plain ? c : '_';
  }
  return out;
}

}  // namespace

TempFolder::TempFolder(std::string_view prefix) {
  std::string name = (fs::temp_directory_path() / ("kx_" + NameSafe(prefix) + "_XXXXXX")).string();
  if (::mkdtemp(name.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder " + name);
  }
  path_ = name;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  const auto all = fs::perms::owner_all;
  fs::permissions(path_, all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_symlink(ec)) continue;
    fs::permissions(it->path(), all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

}  // namespace kxtest
