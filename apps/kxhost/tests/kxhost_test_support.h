#ifndef APPS_KXHOST_KXHOST_TEST_SUPPORT_H_
#define APPS_KXHOST_KXHOST_TEST_SUPPORT_H_

// For end-to-end tests: build/kxhost run as a user runs it, on a state file
// in a fresh folder whose drive folder is A:. The tests that start HOSTTEST,
// the host's own test program, run the same kxhost built with it beside
// the add-ins (build/kxhost_hosttest).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/file_text.h"
#include "testing/shell_command.h"
#include "testing/temp_folder.h"

namespace kxtest {

// What a kxhost run gave: its status, stdout and stderr together.
using KxResult = ShellResult;

class KxhostFolder {
 public:
  // Which kxhost a folder's runs start.
  enum class Binary { kShipped, kWithHostTest };

  // A folder named after `prefix`; drive A: is its subfolder `driveSubdir`
  // (the folder itself when empty).
  explicit KxhostFolder(const std::string& prefix, const std::string& driveSubdir = "",
                        Binary binary = Binary::kShipped)
      : dir_(prefix),
        drive_(driveSubdir.empty() ? dir_.path() : dir_ / driveSubdir),
        kxhost_(binary == Binary::kShipped ? KX_KXHOST : KX_KXHOST_HOSTTEST) {
    std::filesystem::create_directories(drive_);
  }

  const std::filesystem::path& dir() const { return dir_.path(); }
  const std::filesystem::path& drive() const { return drive_; }
  // The kxhost its runs start.
  const std::string& kxhost() const { return kxhost_; }
  std::filesystem::path state(const std::string& name = "state.bin") const { return dir_ / name; }
  std::filesystem::path file(const std::string& name) const { return drive_ / name; }

  // kxhost --state STATE --drive A=DRIVE ARGS..., each argument quoted.
  KxResult Run(const std::vector<std::string>& args, const std::string& stateName = "state.bin") const {
    std::string text;
    for (const std::string& a : args) text += " " + ShellQuoted(a);
    return Shell(text, stateName);
  }
  // The same with the arguments as one piece of shell text.
  KxResult Shell(const std::string& args, const std::string& stateName = "state.bin") const {
    const std::string command = ShellQuoted(kxhost_) + " --state " + ShellQuoted(state(stateName).string()) +
                                " --drive " + ShellQuoted("A=" + drive_.string()) + " " + args;
    return Sh(command);
  }

  // The host's data segment as the state file holds it.
  std::vector<uint8_t> StateBytes(const std::string& stateName = "state.bin") const {
    return ReadFileBytes(state(stateName));
  }
  void SetStateBytes(const std::vector<uint8_t>& bytes) const {
    WriteFile(state(), std::string(bytes.begin(), bytes.end()));
  }
  // A fresh state file, made by a first run of a command that may change
  // it (dump only reads a state, and makes none).
  void CreateState() const {
    KxResult r = Run({"set", "fitResult.fitKind=-1"});
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(StateBytes().size(), 65536u);
  }

 private:
  TempFolder dir_;
  std::filesystem::path drive_;
  std::string kxhost_;
};

}  // namespace kxtest

#endif  // APPS_KXHOST_KXHOST_TEST_SUPPORT_H_
