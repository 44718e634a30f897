#ifndef FUZZ_FUZZ_HOST_H_
#define FUZZ_FUZZ_HOST_H_

// What the fuzz targets run on: a scratch folder of this process as drive
// A:, a machine with a host data segment in the host's defaults that is
// put back as it was for every input, a key source that never runs dry,
// and the checks made after each input.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "addinrt/host_area.h"
#include "addinrt/runtime.h"
#include "fuzz/scratch.h"
#include "pc98/input_source.h"
#include "pc98/machine.h"
#include "util/status.h"

namespace fuzz {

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
util::Status ChangedOutside(std::span<const uint8_t> before, std::span<const uint8_t> after, const Ranges& allowed);

// A machine as it is built, the one of this process, put back for every
// input (a target that runs a whole host life on it).
pc98::Machine& FreshMachine();

// What a finished run must leave as it found it.
struct Footprint {
  std::vector<pc98::McbInfo> arena;
  size_t farEntries = 0;
  size_t residentPrograms = 0;
  static Footprint Of(pc98::Machine& machine);
};
// Ok when `after` is `before`; else says what was left behind.
util::Status LeftBehind(const Footprint& before, const Footprint& after);

// A machine with drive A: on the scratch folder and a host data segment
// filled with the host's defaults, work directory `workDirectory`, and the
// add-in that runs a target's body registered.
class FuzzHost {
 public:
  explicit FuzzHost(std::string_view workDirectory = "A:\\");
  FuzzHost(const FuzzHost&) = delete;
  FuzzHost& operator=(const FuzzHost&) = delete;

  // The one host of this process for `workDirectory`, put back as it was
  // made: building a machine for every input would cost more than most
  // inputs do.
  static FuzzHost& Fresh(std::string_view workDirectory = "A:\\");
  // Ok when every machine FreshMachine and Fresh gave out, put back,
  // equals one built anew.
  static util::Status CheckRestore();

  pc98::Machine& machine() { return *machine_; }
  uint16_t segment() const { return seg_; }
  addinrt::HostArea area() const;
  // The data segment as it is now, a view of the machine's memory.
  std::span<const uint8_t> Segment() const;
  // The segment as every input finds it.
  const std::vector<uint8_t>& SegmentAtStart() const { return segmentAtStart_; }
  std::vector<uint8_t> TextMemory() const;
  // The same into `bytes`, whose room is used again.
  void ReadTextMemory(std::vector<uint8_t>& bytes) const;
  // Where the screen now differs from `before` (a TextMemory), or "".
  std::string ScreenChange(const std::vector<uint8_t>& before) const;

  // Runs `body` inside an add-in program whose runtime has made the
  // handshake, with `keys` answering every wait; more than `keyLimit` waits
  // count as a hang. Ok, or what went wrong: a machine fault, a hang, a
  // window left open or the screen not restored, a block left in the arena,
  // a far entry left or a program resident.
  util::Status RunAddIn(const std::function<void(addinrt::Runtime&)>& body, const std::string& keys = "\r",
                        int keyLimit = 2000);

 private:
  class AddIn;
  // What the add-in saw of the body it ran.
  struct Seen {
    bool linked = false;
    int windowsLeft = 0;
    std::string screenChange;  // where the screen differs, if it does
  };

  std::unique_ptr<pc98::Machine> machine_;
  uint16_t seg_ = 0;
  std::vector<uint8_t> segmentAtStart_;
  Footprint footprint_;                 // between runs
  std::vector<uint8_t> screenAtStart_;  // of the run in progress, kept for the next
  // The run in progress.
  const std::function<void(addinrt::Runtime&)>* body_ = nullptr;
  Seen seen_;
};

}  // namespace fuzz

#endif  // FUZZ_FUZZ_HOST_H_
