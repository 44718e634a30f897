#ifndef TESTING_TEMP_FOLDER_H_
#define TESTING_TEMP_FOLDER_H_

#include <filesystem>
#include <string_view>

namespace kxtest {

// A fresh folder of its own under the system's temporary folder, named
// after `prefix`, and removed with all it holds when the test is done: its
// modes are given back first (links are left alone), so a test that took
// them away leaves nothing behind.
class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace kxtest

#endif  // TESTING_TEMP_FOLDER_H_
