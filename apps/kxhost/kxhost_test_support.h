#ifndef APPS_KXHOST_KXHOST_TEST_SUPPORT_H_
#define APPS_KXHOST_KXHOST_TEST_SUPPORT_H_

// For end-to-end tests: build/kxhost run as a user runs it, on a state file
// in a fresh folder whose drive folder is A:.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace kxtest {

struct KxResult {
  int status = -1;
  std::string out;  // stdout and stderr together
};

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(out.substr(start, nl - start));
  if (start < out.size()) lines.push_back(out.substr(start));
  return lines;
}

// Runs `command` with sh; stdout and stderr together.
inline KxResult Sh(const std::string& command) {
  KxResult r;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class KxhostFolder {
 public:
  // A folder named after `prefix`; drive A: is its subfolder `driveSubdir`
  // (the folder itself when empty).
  explicit KxhostFolder(const std::string& prefix, const std::string& driveSubdir = "") {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() /
           ("kx_" + prefix + "_" + std::to_string(rd()) + std::to_string(rd()));
    drive_ = driveSubdir.empty() ? dir_ : dir_ / driveSubdir;
    std::filesystem::create_directories(drive_);
  }
  ~KxhostFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  KxhostFolder(const KxhostFolder&) = delete;
  KxhostFolder& operator=(const KxhostFolder&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  const std::filesystem::path& drive() const { return drive_; }
  std::filesystem::path state(const std::string& name = "state.bin") const { return dir_ / name; }
  std::filesystem::path file(const std::string& name) const { return drive_ / name; }

  // kxhost --state STATE --drive A=DRIVE ARGS..., each argument quoted.
  KxResult Run(const std::vector<std::string>& args, const std::string& stateName = "state.bin") const {
    std::string text;
    for (const std::string& a : args) text += " " + Quoted(a);
    return Shell(text, stateName);
  }
  // The same with the arguments as one piece of shell text.
  KxResult Shell(const std::string& args, const std::string& stateName = "state.bin") const {
    const std::string command = Quoted(std::string(KX_BINARY_DIR) + "/kxhost") + " --state " +
                                Quoted(state(stateName).string()) + " --drive " +
                                Quoted("A=" + drive_.string()) + " " + args;
    return Sh(command);
  }

  // The host's data segment as the state file holds it.
  std::vector<uint8_t> StateBytes(const std::string& stateName = "state.bin") const {
    std::ifstream in(state(stateName), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void SetStateBytes(const std::vector<uint8_t>& bytes) const {
    std::ofstream out(state(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A fresh state file, made by a first run of a command that may change
  // it (dump only reads a state, and makes none).
  void CreateState() const {
    KxResult r = Run({"set", "fitResult.fitKind=-1"});
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(StateBytes().size(), 65536u);
  }

  static std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }

 private:
  std::filesystem::path dir_, drive_;
};

}  // namespace kxtest

#endif  // APPS_KXHOST_KXHOST_TEST_SUPPORT_H_
