#ifndef PC98_IO_FAULTS_H_
#define PC98_IO_FAULTS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc98 {

// Faults injected into the machine's files, for tests. Patterns are DOS
// wildcard patterns matched against full DOS paths ("A:\*.DAT"), case
// ignored. Unlike a directory search, "*" here also runs across "\", so
// "A:\*.DAT" takes every .DAT file of drive A in any folder and "*.DAT"
// every .DAT file anywhere; "?" is one byte; a final ".*" also takes a name
// without extension.
class IoFaults {
 public:
  // Opening a matching file (for reading or writing) fails with `code`.
  void FailOpen(std::string pattern, int code) { opens_.push_back({std::move(pattern), code}); }
  // Only `bytes` more bytes can be written on any drive; a write past that
  // fails with 101 (disk write error); nothing of it is written.
  void DiskFullAfter(uint64_t bytes) { diskBudget_ = bytes; }
  // The next open of a file matching `pattern` finds it gone: the host
  // file is removed just before that open (a file that vanishes between a
  // look-up and its open). Each call arms one open.
  void VanishOnOpen(std::string pattern) { vanish_.push_back(std::move(pattern)); }
  void Clear() { *this = IoFaults(); }

  std::optional<int> OpenFailure(const std::string& dosPath) const;
  bool TakeVanish(const std::string& dosPath);
  // Answers false (and leaves the budget) when n bytes do not fit.
  bool Spend(uint64_t n);
  bool limitsWrites() const { return diskBudget_.has_value(); }

  // The pattern rule above.
  static bool PathMatch(std::string_view pattern, std::string_view dosPath);

  friend bool operator==(const IoFaults&, const IoFaults&) = default;

 private:
  struct OpenFault {
    std::string pattern;
    int code;
    friend bool operator==(const OpenFault&, const OpenFault&) = default;
  };
  std::vector<OpenFault> opens_;
  std::vector<std::string> vanish_;
  std::optional<uint64_t> diskBudget_;
};

}  // namespace pc98

#endif  // PC98_IO_FAULTS_H_
