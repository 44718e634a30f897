#ifndef PC98_DOS_MEMORY_H_
#define PC98_DOS_MEMORY_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pc98/memory.h"

namespace pc98 {

// One memory control block of the arena, as DOS lays it out in memory:
// byte 0 'M' (more follow) or 'Z' (last), word 1 the owner PSP (0 = free),
// word 3 the size in paragraphs (without the MCB itself), bytes 8..15 the
// owner's name.
struct McbInfo {
  uint16_t mcbSeg = 0;  // segment of the MCB; the block starts one later
  char kind = 'Z';
  uint16_t owner = 0;
  uint16_t paragraphs = 0;
  std::string name;
  uint16_t blockSeg() const { return static_cast<uint16_t>(mcbSeg + 1); }
};

// DOS memory management (int 21h 48h, 49h, 4Ah) over an arena of MCBs that
// lives in Memory itself. Error codes are DOS's: 7 arena trashed, 8 not
// enough memory, 9 invalid block.
class DosMemory {
 public:
  static constexpr uint16_t kArenaStart = 0x0060;
  static constexpr uint16_t kArenaEnd = 0xA000;  // first segment past it

  explicit DosMemory(Memory& memory);

  // First fit. Answers the block segment (MCB + 1) or 0 and sets *error.
  uint16_t Allocate(uint16_t paragraphs, uint16_t owner, int* error = nullptr);
  int Free(uint16_t blockSeg);
  int Resize(uint16_t blockSeg, uint16_t paragraphs);
  // Frees every block whose owner is `psp` (what DOS does when it ends).
  void FreeOwnedBy(uint16_t psp);
  void SetOwner(uint16_t blockSeg, uint16_t owner);
  void SetName(uint16_t blockSeg, const std::string& name);

  // The chain from the start. A broken chain is a machine fault.
  std::vector<McbInfo> Walk() const;
  uint16_t LargestFree() const;

  // Called after a block is freed, with its segment and size, so that the
  // code registered inside it goes too.
  void SetFreedHook(std::function<void(uint16_t seg, uint16_t paragraphs)> hook);

 private:
  // Calls `visit` with each block from the start until it answers true;
  // answers whether one did. Building no list: the arena is walked on
  // every allocation and every program's end.
  bool VisitChain(const std::function<bool(const McbInfo&)>& visit) const;
  void MergeFree();
  Memory& memory_;
  std::function<void(uint16_t, uint16_t)> freedHook_;
};

}  // namespace pc98

#endif  // PC98_DOS_MEMORY_H_
