#ifndef CALC_TEST_SUPPORT_H_
#define CALC_TEST_SUPPORT_H_

// Shared by the tests: a machine whose drive A is a fresh host folder, and
// a way to run code as a program (for the run-time error stop).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "pc98/machine.h"

namespace calc::testing {

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("calc_test_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadHostFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteHostFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// A machine with A: mapped to a temporary folder.
struct MachineOnTempDrive {
  MachineOnTempDrive() { EXPECT_TRUE(machine.files().MapDrive(0, dir.path())); }
  TempDir dir;
  pc98::Machine machine;
};

// Runs `body` as the program "T" and answers how it ended.
inline pc98::ExecResult RunAsProgram(pc98::Machine& machine,
                                     std::function<int(pc98::Machine&)> body) {
  class Body : public pc98::Program {
   public:
    explicit Body(std::function<int(pc98::Machine&)> f) : f_(std::move(f)) {}
    int Main(pc98::Machine& m, const std::vector<std::string>&) override { return f_(m); }

   private:
    std::function<int(pc98::Machine&)> f_;
  };
  machine.processes().Register("T", 0x100, [body] { return std::make_unique<Body>(body); });
  return machine.processes().Exec("T", "");
}

}  // namespace calc::testing

#endif  // CALC_TEST_SUPPORT_H_
