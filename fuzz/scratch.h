#ifndef FUZZ_SCRATCH_H_
#define FUZZ_SCRATCH_H_

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace fuzz {

// What a folder holds: relative path ("/" between parts) -> bytes; a
// folder is its path and "/", with no bytes.
using Files = std::map<std::string, std::string>;

// A folder of this process under the system's temporary folder, that
// every input fills anew.
class Scratch {
 public:
  static Scratch& Get();
  const std::filesystem::path& root() const { return root_; }

  // Makes the folder hold exactly `files`. Only what differs from what it
  // held when last looked at is written or removed, since most inputs
  // change one file.
  void Put(const Files& files);
  // Writes one file while an input runs.
  void Write(const std::filesystem::path& relative, std::string_view bytes);
  // What the folder holds now.
  const Files& Look();

 private:
  Scratch();
  ~Scratch();
  std::filesystem::path root_;
  Files seen_;               // what Look found
  bool lookedLast_ = false;  // so that seen_ is what the folder holds
};

}  // namespace fuzz

#endif  // FUZZ_SCRATCH_H_
