#ifndef PC98_IO_FAULTS_H_
#define PC98_IO_FAULTS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pc98 {

// Faults injected into the machine's files, for tests. Patterns are DOS
// wildcard patterns matched against full DOS paths ("A:\*.DAT").
class IoFaults {
 public:
  // Opening a matching file (for reading or writing) fails with `code`.
  void FailOpen(std::string pattern, int code) { opens_.push_back({std::move(pattern), code}); }
  // Only `bytes` more bytes can be written on any drive; a write past that
  // fails with 101 (disk write error); nothing of it is written.
  void DiskFullAfter(uint64_t bytes) { diskBudget_ = bytes; }
  // After `count` more successful opens, the file named by `pattern` is
  // deleted from the host (a file that vanishes between a look-up and its
  // open).
  void VanishOnOpen(std::string pattern) { vanish_.push_back(std::move(pattern)); }
  void Clear() { *this = IoFaults(); }

  std::optional<int> OpenFailure(const std::string& dosPath) const;
  bool TakeVanish(const std::string& dosPath);
  // Answers false (and leaves the budget) when n bytes do not fit.
  bool Spend(uint64_t n);

 private:
  struct OpenFault {
    std::string pattern;
    int code;
  };
  std::vector<OpenFault> opens_;
  std::vector<std::string> vanish_;
  std::optional<uint64_t> diskBudget_;
};

}  // namespace pc98

#endif  // PC98_IO_FAULTS_H_
