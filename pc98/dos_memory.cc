#include "pc98/dos_memory.h"

#include <algorithm>

#include "pc98/fault.h"

namespace pc98 {
namespace {

// Fields of a memory control block.
constexpr uint16_t kKindOffset = 0, kOwnerOffset = 1, kSizeOffset = 3, kNameOffset = 8;
constexpr size_t kNameLength = 8;
constexpr int kErrNoMemory = 8, kErrInvalidBlock = 9;

FarPtr Mcb(uint16_t mcbSeg, uint16_t field) { return {mcbSeg, field}; }

}  // namespace

DosMemory::DosMemory(Memory& memory) : memory_(memory) {
  memory_.Fill(Mcb(kArenaStart, 0), 16, 0);
  memory_.SetByte(Mcb(kArenaStart, kKindOffset), 'Z');
  memory_.SetWord(Mcb(kArenaStart, kOwnerOffset), 0);
  memory_.SetWord(Mcb(kArenaStart, kSizeOffset), kArenaEnd - kArenaStart - 1);
}

bool DosMemory::VisitChain(const std::function<bool(const McbInfo&)>& visit) const {
  uint32_t seg = kArenaStart;
  McbInfo mcb;
  for (;;) {
    if (seg >= kArenaEnd) {
      throw MachineFault(FaultKind::kMachine, "memory arena runs past its end");
    }
    mcb.mcbSeg = static_cast<uint16_t>(seg);
    mcb.kind = static_cast<char>(memory_.Byte(Mcb(mcb.mcbSeg, kKindOffset)));
    if (mcb.kind != 'M' && mcb.kind != 'Z') {
      throw MachineFault(FaultKind::kMachine, "memory arena broken at " + FarPtr{mcb.mcbSeg, 0}.ToString());
    }
    mcb.owner = memory_.Word(Mcb(mcb.mcbSeg, kOwnerOffset));
    mcb.paragraphs = memory_.Word(Mcb(mcb.mcbSeg, kSizeOffset));
    mcb.name.clear();
    for (size_t i = 0; i < kNameLength; ++i) {
      char c = static_cast<char>(memory_.Byte(Mcb(mcb.mcbSeg, kNameOffset + i)));
      if (c == '\0') break;
      mcb.name.push_back(c);
    }
    uint32_t next = seg + 1 + mcb.paragraphs;
    if (next > kArenaEnd) {
      throw MachineFault(FaultKind::kMachine, "memory arena broken at " + FarPtr{mcb.mcbSeg, 0}.ToString());
    }
    // Read before the visit, which may change this block.
    const bool last = mcb.kind == 'Z';
    if (visit(mcb)) return true;
    if (last) return false;
    seg = next;
  }
}

std::vector<McbInfo> DosMemory::Walk() const {
  std::vector<McbInfo> chain;
  chain.reserve(16);  // more blocks than a run of the host makes
  VisitChain([&](const McbInfo& mcb) {
    chain.push_back(mcb);
    return false;
  });
  return chain;
}

uint16_t DosMemory::Allocate(uint16_t paragraphs, uint16_t owner, int* error) {
  uint16_t found = 0;
  VisitChain([&](const McbInfo& mcb) {
    if (mcb.owner != 0 || mcb.paragraphs < paragraphs) return false;
    if (mcb.paragraphs > paragraphs) {
      // The rest becomes a free block of its own behind the new one.
      uint16_t rest = static_cast<uint16_t>(mcb.blockSeg() + paragraphs);
      memory_.Fill(Mcb(rest, 0), 16, 0);
      memory_.SetByte(Mcb(rest, kKindOffset), static_cast<uint8_t>(mcb.kind));
      memory_.SetWord(Mcb(rest, kSizeOffset), static_cast<uint16_t>(mcb.paragraphs - paragraphs - 1));
      memory_.SetByte(Mcb(mcb.mcbSeg, kKindOffset), 'M');
      memory_.SetWord(Mcb(mcb.mcbSeg, kSizeOffset), paragraphs);
    }
    memory_.SetWord(Mcb(mcb.mcbSeg, kOwnerOffset), owner);
    memory_.Fill(Mcb(mcb.mcbSeg, kNameOffset), kNameLength, 0);
    found = mcb.blockSeg();
    return true;
  });
  if (error) *error = found ? 0 : kErrNoMemory;
  return found;
}

int DosMemory::Free(uint16_t blockSeg) {
  uint16_t mcbSeg = 0, owner = 0, paragraphs = 0;
  const bool found = VisitChain([&](const McbInfo& mcb) {
    if (mcb.blockSeg() != blockSeg) return false;
    mcbSeg = mcb.mcbSeg;
    owner = mcb.owner;
    paragraphs = mcb.paragraphs;
    return true;
  });
  if (!found) return kErrInvalidBlock;
  memory_.SetWord(Mcb(mcbSeg, kOwnerOffset), 0);
  memory_.Fill(Mcb(mcbSeg, kNameOffset), kNameLength, 0);
  MergeFree();
  if (owner != 0 && freedHook_) freedHook_(blockSeg, paragraphs);
  return 0;
}

int DosMemory::Resize(uint16_t blockSeg, uint16_t paragraphs) {
  std::vector<McbInfo> chain = Walk();
  auto it = std::find_if(chain.begin(), chain.end(), [&](const McbInfo& m) { return m.blockSeg() == blockSeg; });
  if (it == chain.end()) return kErrInvalidBlock;
  const McbInfo mcb = *it;
  if (paragraphs == mcb.paragraphs) return 0;

  char kind = mcb.kind;
  uint32_t room = mcb.paragraphs;  // what the block can reach in place
  if (paragraphs > mcb.paragraphs) {
    auto next = std::next(it);
    if (next != chain.end() && next->owner == 0) {
      room += 1u + next->paragraphs;
      kind = next->kind;
    }
    if (paragraphs > room) return kErrNoMemory;
  }
  if (room > paragraphs) {
    uint16_t rest = static_cast<uint16_t>(blockSeg + paragraphs);
    memory_.Fill(Mcb(rest, 0), 16, 0);
    memory_.SetByte(Mcb(rest, kKindOffset), static_cast<uint8_t>(kind));
    memory_.SetWord(Mcb(rest, kSizeOffset), static_cast<uint16_t>(room - paragraphs - 1));
    memory_.SetByte(Mcb(mcb.mcbSeg, kKindOffset), 'M');
    memory_.SetWord(Mcb(mcb.mcbSeg, kSizeOffset), paragraphs);
  } else {
    memory_.SetByte(Mcb(mcb.mcbSeg, kKindOffset), static_cast<uint8_t>(kind));
    memory_.SetWord(Mcb(mcb.mcbSeg, kSizeOffset), static_cast<uint16_t>(room));
  }
  MergeFree();
  if (paragraphs < mcb.paragraphs && freedHook_) {
    freedHook_(static_cast<uint16_t>(blockSeg + paragraphs), static_cast<uint16_t>(mcb.paragraphs - paragraphs));
  }
  return 0;
}

void DosMemory::FreeOwnedBy(uint16_t psp) {
  if (psp == 0) return;
  std::vector<uint16_t> owned;
  VisitChain([&](const McbInfo& mcb) {
    if (mcb.owner == psp) owned.push_back(mcb.blockSeg());
    return false;
  });
  for (uint16_t seg : owned) Free(seg);
}

void DosMemory::SetOwner(uint16_t blockSeg, uint16_t owner) {
  VisitChain([&](const McbInfo& mcb) {
    if (mcb.blockSeg() != blockSeg) return false;
    memory_.SetWord(Mcb(mcb.mcbSeg, kOwnerOffset), owner);
    return true;
  });
}

void DosMemory::SetName(uint16_t blockSeg, const std::string& name) {
  VisitChain([&](const McbInfo& mcb) {
    if (mcb.blockSeg() != blockSeg) return false;
    memory_.Fill(Mcb(mcb.mcbSeg, kNameOffset), kNameLength, 0);
    memory_.Write(Mcb(mcb.mcbSeg, kNameOffset), name.data(), std::min(name.size(), kNameLength));
    return true;
  });
}

uint16_t DosMemory::LargestFree() const {
  uint16_t largest = 0;
  VisitChain([&](const McbInfo& mcb) {
    if (mcb.owner == 0) largest = std::max(largest, mcb.paragraphs);
    return false;
  });
  return largest;
}

void DosMemory::SetFreedHook(std::function<void(uint16_t seg, uint16_t paragraphs)> hook) {
  freedHook_ = std::move(hook);
}

void DosMemory::MergeFree() {
  // The run of free blocks being walked: its first block, the size it
  // grows to and the kind of its last.
  uint16_t head = 0;
  uint32_t size = 0;
  char kind = 0;
  int blocks = 0;
  auto join = [&] {
    if (blocks < 2) return;
    memory_.SetByte(Mcb(head, kKindOffset), static_cast<uint8_t>(kind));
    memory_.SetWord(Mcb(head, kSizeOffset), static_cast<uint16_t>(size));
  };
  VisitChain([&](const McbInfo& mcb) {
    if (mcb.owner != 0) {
      join();
      blocks = 0;
    } else if (blocks++ == 0) {
      head = mcb.mcbSeg;
      size = mcb.paragraphs;
      kind = mcb.kind;
    } else {
      size += 1u + mcb.paragraphs;
      kind = mcb.kind;
    }
    return false;
  });
  join();
}

}  // namespace pc98
