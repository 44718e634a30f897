#include "pc98/dos_memory.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "pc98/fault.h"

namespace pc98 {
namespace {

constexpr uint16_t kWhole = DosMemory::kArenaEnd - DosMemory::kArenaStart - 1;

// The chain as (owner, paragraphs) pairs, for compact expectations.
std::vector<std::pair<uint16_t, uint16_t>> Shape(const DosMemory& arena) {
  std::vector<std::pair<uint16_t, uint16_t>> shape;
  for (const McbInfo& m : arena.Walk()) shape.emplace_back(m.owner, m.paragraphs);
  return shape;
}

using ShapeT = std::vector<std::pair<uint16_t, uint16_t>>;

TEST(DosMemoryTest, StartsAsOneFreeBlockLaidOutInMemory) {
  Memory memory;
  DosMemory arena(memory);
  EXPECT_EQ(Shape(arena), (ShapeT{{0, kWhole}}));
  EXPECT_EQ(arena.LargestFree(), kWhole);

  uint16_t seg = arena.Allocate(0x20, 0x1234);
  arena.SetName(seg, "LONGNAME9");
  EXPECT_EQ(seg, DosMemory::kArenaStart + 1);
  const FarPtr mcb{DosMemory::kArenaStart, 0};
  EXPECT_EQ(memory.Byte(mcb), 'M');
  EXPECT_EQ(memory.Word(mcb + 1), 0x1234);
  EXPECT_EQ(memory.Word(mcb + 3), 0x20);
  EXPECT_EQ(memory.Byte(mcb + 8), 'L');
  EXPECT_EQ(memory.Byte(mcb + 15), 'E');  // cut to eight
  const FarPtr rest{static_cast<uint16_t>(seg + 0x20), 0};
  EXPECT_EQ(memory.Byte(rest), 'Z');
  EXPECT_EQ(memory.Word(rest + 1), 0);
  EXPECT_EQ(memory.Word(rest + 3), kWhole - 0x21);
  EXPECT_EQ(arena.Walk()[0].name, "LONGNAME");
}

TEST(DosMemoryTest, FirstFitAndMergingOfFreeNeighbours) {
  Memory memory;
  DosMemory arena(memory);
  uint16_t a = arena.Allocate(0x10, 1);
  uint16_t b = arena.Allocate(0x30, 2);
  uint16_t c = arena.Allocate(0x10, 3);
  ASSERT_NE(c, 0);
  EXPECT_EQ(arena.Free(b), 0);
  // 0x20 fits in b's hole: first fit takes it and leaves a 0x0F hole.
  uint16_t d = arena.Allocate(0x20, 4);
  EXPECT_EQ(d, b);
  EXPECT_EQ(Shape(arena), (ShapeT{{1, 0x10}, {4, 0x20}, {0, 0x0F}, {3, 0x10}, {0, kWhole - 0x10 - 0x30 - 0x10 - 3}}));
  // Freeing d and c joins d, the hole, c and the tail into one block.
  EXPECT_EQ(arena.Free(d), 0);
  EXPECT_EQ(arena.Free(c), 0);
  EXPECT_EQ(Shape(arena), (ShapeT{{1, 0x10}, {0, kWhole - 0x11}}));
  EXPECT_EQ(arena.Free(a), 0);
  EXPECT_EQ(Shape(arena), (ShapeT{{0, kWhole}}));
}

TEST(DosMemoryTest, Errors) {
  Memory memory;
  DosMemory arena(memory);
  int error = -1;
  EXPECT_EQ(arena.Allocate(0xFFFF, 1, &error), 0);
  EXPECT_EQ(error, 8);
  uint16_t a = arena.Allocate(0x10, 1, &error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(arena.Free(a + 1), 9);
  EXPECT_EQ(arena.Resize(a + 1, 4), 9);
  arena.Allocate(0x10, 2);
  EXPECT_EQ(arena.Resize(a, 0x11), 8) << "the next block is taken";
  EXPECT_EQ(Shape(arena)[0], (std::pair<uint16_t, uint16_t>{1, 0x10}));
}

TEST(DosMemoryTest, ResizeShrinksAndGrowsInPlace) {
  Memory memory;
  DosMemory arena(memory);
  uint16_t a = arena.Allocate(0x100, 1);
  uint16_t b = arena.Allocate(0x10, 2);
  ASSERT_EQ(arena.Resize(a, 0x40), 0);
  EXPECT_EQ(Shape(arena)[0], (std::pair<uint16_t, uint16_t>{1, 0x40}));
  EXPECT_EQ(Shape(arena)[1], (std::pair<uint16_t, uint16_t>{0, 0x100 - 0x41}));
  ASSERT_EQ(arena.Resize(a, 0x100), 0) << "grows back over the hole it left";
  EXPECT_EQ(Shape(arena)[1], (std::pair<uint16_t, uint16_t>{2, 0x10}));
  // The last block grows into the free tail.
  ASSERT_EQ(arena.Resize(b, 0x1000), 0);
  EXPECT_EQ(Shape(arena)[1], (std::pair<uint16_t, uint16_t>{2, 0x1000}));
  EXPECT_EQ(arena.Walk().back().kind, 'Z');
}

TEST(DosMemoryTest, FreeOwnedByAndTheFreedHook) {
  Memory memory;
  DosMemory arena(memory);
  std::vector<std::pair<uint16_t, uint16_t>> freed;
  arena.SetFreedHook([&](uint16_t seg, uint16_t n) { freed.emplace_back(seg, n); });
  uint16_t a = arena.Allocate(0x10, 7);
  uint16_t b = arena.Allocate(0x20, 8);
  uint16_t c = arena.Allocate(0x30, 7);
  arena.FreeOwnedBy(7);
  EXPECT_EQ(freed, (ShapeT{{a, 0x10}, {c, 0x30}}));
  EXPECT_EQ(Shape(arena), (ShapeT{{0, 0x10}, {8, 0x20}, {0, kWhole - 0x10 - 0x20 - 2}}));
  (void)b;

  // Shrinking reports the part given back.
  freed.clear();
  arena.Resize(b, 0x08);
  EXPECT_EQ(freed, (ShapeT{{static_cast<uint16_t>(b + 8), 0x18}}));
}

TEST(DosMemoryTest, OwnerWrittenStraightIntoTheMcbCounts) {
  Memory memory;
  DosMemory arena(memory);
  uint16_t a = arena.Allocate(0x10, 0x500);
  memory.SetWord({static_cast<uint16_t>(a - 1), 1}, 0x400);  // as a program does it
  arena.FreeOwnedBy(0x500);
  EXPECT_EQ(Shape(arena)[0].first, 0x400);
  arena.FreeOwnedBy(0x400);
  EXPECT_EQ(Shape(arena), (ShapeT{{0, kWhole}}));
}

TEST(DosMemoryTest, BrokenChainIsAMachineFault) {
  struct Case {
    const char* what;
    uint16_t field;
    uint16_t value;
    bool word;
  };
  for (Case c : {Case{"bad signature", 0, 'X', false}, Case{"size past the end", 3, 0xF000, true}}) {
    SCOPED_TRACE(c.what);
    Memory memory;
    DosMemory arena(memory);
    uint16_t a = arena.Allocate(0x10, 1);
    FarPtr field{static_cast<uint16_t>(a + 0x10), c.field};  // the next MCB
    if (c.word) {
      memory.SetWord(field, c.value);
    } else {
      memory.SetByte(field, static_cast<uint8_t>(c.value));
    }
    EXPECT_THROW(arena.Walk(), MachineFault);
    EXPECT_THROW(arena.Allocate(1, 2), MachineFault);
    EXPECT_THROW(arena.FreeOwnedBy(1), MachineFault);
  }
}

}  // namespace
}  // namespace pc98
