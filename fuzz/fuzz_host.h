#ifndef FUZZ_FUZZ_HOST_H_
#define FUZZ_FUZZ_HOST_H_

// What the fuzz targets run on: a scratch folder of this process as drive
// A:, a fresh machine with a host data segment in the host's defaults, a
// key source that never runs dry, and the checks made after each input.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "addinrt/host_area.h"
#include "addinrt/runtime.h"
#include "pc98/input_source.h"
#include "pc98/machine.h"
#include "util/status.h"

namespace fuzz {

// A folder of this process under the system's temporary folder, emptied
// for each input.
class Scratch {
 public:
  static Scratch& Get();
  const std::filesystem::path& root() const { return root_; }
  // Empties the folder and makes the subfolders named.
  void Reset(std::initializer_list<const char*> folders = {});
  void Write(const std::filesystem::path& relative, std::string_view bytes) const;

 private:
  Scratch();
  ~Scratch();
  std::filesystem::path root_;
};

// Every file below `dir` (relative path -> content).
std::map<std::string, std::string> FolderFiles(const std::filesystem::path& dir);

// Answers every wait for a key with the next key of a fixed cycle. A
// program that waits for more than `limit` keys is stopped: it hangs.
class EndlessKeys : public pc98::InputSource {
 public:
  explicit EndlessKeys(std::string keys, int limit = 2000) : keys_(std::move(keys)), limit_(limit) {}
  void Idle(pc98::Machine& machine) override;
  int given() const { return given_; }

 private:
  std::string keys_;
  int limit_;
  int given_ = 0;
};

// Byte ranges of the host's data segment, [begin, end).
using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;
// The range a host table takes.
std::pair<uint32_t, uint32_t> TableRange(addinrt::HostPointer p);
// Ok when `after` differs from `before` only inside `allowed`; else names
// the first byte that changed.
util::Status ChangedOutside(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                           const Ranges& allowed);

// A machine with drive A: on the scratch folder and a host data segment
// filled with the host's defaults, work directory `workDirectory`.
class FuzzHost {
 public:
  explicit FuzzHost(std::string_view workDirectory = "A:\\");
  FuzzHost(const FuzzHost&) = delete;
  FuzzHost& operator=(const FuzzHost&) = delete;

  pc98::Machine& machine() { return *machine_; }
  uint16_t segment() const { return seg_; }
  addinrt::HostArea area() const;
  std::vector<uint8_t> SegmentBytes() const;
  // The arena as text, one block a line.
  std::string Arena() const;
  std::vector<uint8_t> TextMemory() const;

  // Runs `body` inside an add-in program whose runtime has made the
  // handshake, with `keys` answering every wait; more than `keyLimit` waits
  // count as a hang. Ok, or what went wrong: a machine fault, a hang, a
  // window left open or the screen not restored, a block left in the arena.
  util::Status RunAddIn(const std::function<void(addinrt::Runtime&)>& body,
                       const std::string& keys = "\r", int keyLimit = 2000);

 private:
  std::unique_ptr<pc98::Machine> machine_;
  uint16_t seg_ = 0;
  int runs_ = 0;
};

}  // namespace fuzz

#endif  // FUZZ_FUZZ_HOST_H_
