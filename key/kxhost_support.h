#ifndef KEY_KXHOST_SUPPORT_H_
#define KEY_KXHOST_SUPPORT_H_

// For the tests: kxhost run as a user runs it, on a state file in a fresh
// folder that is also drive A:.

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

namespace key::testing {

struct KxResult {
  int status = -1;
  std::string out;
};

class KxhostFolder {
 public:
  KxhostFolder() {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() /
           ("key_kx_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
  }
  ~KxhostFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  KxhostFolder(const KxhostFolder&) = delete;
  KxhostFolder& operator=(const KxhostFolder&) = delete;

  std::filesystem::path state() const { return dir_ / "state.bin"; }
  std::filesystem::path file(const std::string& name) const { return dir_ / name; }

  // kxhost --state STATE --drive A=DIR ARGS...
  KxResult Run(const std::vector<std::string>& args) const {
    std::string command = Quoted(std::string(KX_BINARY_DIR) + "/kxhost") + " --state " +
                          Quoted(state().string()) + " --drive " + Quoted("A=" + dir_.string());
    for (const std::string& a : args) command += " " + Quoted(a);
    command += " 2>&1";
    KxResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
    int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }

  // The host's data segment as the state file holds it, made by a first run.
  std::vector<uint8_t> StateBytes() const {
    std::ifstream in(state(), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void SetStateBytes(const std::vector<uint8_t>& bytes) const {
    std::ofstream out(state(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void CreateState() const {
    KxResult r = Run({"dump"});
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(StateBytes().size(), 65536u);
  }

 private:
  static std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }
  std::filesystem::path dir_;
};

// Lines of the output.
inline std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(out.substr(start, nl - start));
  if (start < out.size()) lines.push_back(out.substr(start));
  return lines;
}

}  // namespace key::testing

#endif  // KEY_KXHOST_SUPPORT_H_
