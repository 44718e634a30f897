#ifndef FUZZ_SCRATCH_H_
#define FUZZ_SCRATCH_H_

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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
  // What the folder holds now. A file or folder is read again unless its
  // stamp is the one it had at the last look and had settled then
  // (pc98::StampSettled): a change after that look would have moved it.
  const Files& Look();

 private:
  Scratch();
  ~Scratch();

  struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0, changedNs = 0;
    bool operator==(const Stamp&) const = default;
  };
  // What a look learnt of a path: its stamp, whether that was settled,
  // a folder's entries (name, and whether a folder to look into; a link
  // to a folder is its name and "/"), and which look that was.
  struct Known {
    Stamp stamp;
    bool settled = false;
    std::vector<std::pair<std::string, bool>> entries;
    unsigned look = 0;
  };
  // Stamps `known` anew, stamped before what it is of is read so that a
  // change during the read shows. True when the stamp is the one it had
  // and had settled.
  static bool StampOf(const std::string& path, long long nowNs, Known& known);
  // Looks at the folder `relative` ("" for the root, else ending in "/"),
  // bringing seen_ and known_ up to date in place.
  void LookIn(const std::string& relative, long long nowNs);
  void Forget(const std::string& relative);

  std::filesystem::path root_;
  Files seen_;  // what Look found
  std::map<std::string, Known> known_;
  unsigned looks_ = 0;
  bool lookedLast_ = false;  // so that seen_ is what the folder holds
};

}  // namespace fuzz

#endif  // FUZZ_SCRATCH_H_
