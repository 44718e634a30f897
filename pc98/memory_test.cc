#include "pc98/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace pc98 {
namespace {

TEST(FarPtrTest, ToStringIsUpperCaseHex) {
  EXPECT_EQ((FarPtr{0xA000, 0x00FF}.ToString()), "A000:00FF");
  EXPECT_EQ((FarPtr{0x0001, 0xBEEF}.ToString()), "0001:BEEF");
  EXPECT_EQ((FarPtr{0, 0}.ToString()), "0000:0000");
}

TEST(MemoryTest, HighestAddressIsInside) {
  Memory m;
  m.SetByte({0xFFFF, 0xFFFF}, 0x5A);
  EXPECT_EQ(m.Byte({0xFFFF, 0xFFFF}), 0x5A);
  EXPECT_EQ(m.data()[0x10FFEF], 0x5A);
}

// Every multi-byte value that starts near FFFFh continues at offset 0 of the
// same segment, never in the next one.
TEST(MemoryTest, MultiByteValuesWrapInsideTheSegment) {
  struct Case {
    uint16_t off;
    int size;
  };
  for (Case c : {Case{0xFFFF, 2}, Case{0xFFFE, 4}, Case{0xFFFD, 4}, Case{0xFFFC, 8}, Case{0xFFF9, 8}}) {
    SCOPED_TRACE(c.off);
    Memory m;
    const FarPtr p{0x2000, c.off};
    const uint32_t next = FarPtr{0x2000, 0}.Linear() + 0x10000;  // 3000:0000
    switch (c.size) {
      case 2:
        m.SetWord(p, 0xBEEF);
        EXPECT_EQ(m.Word(p), 0xBEEF);
        break;
      case 4:
        m.SetDword(p, 0x12345678);
        EXPECT_EQ(m.Dword(p), 0x12345678u);
        m.SetPointer(p, {0xA000, 0x1234});
        EXPECT_EQ(m.Pointer(p), (FarPtr{0xA000, 0x1234}));
        break;
      case 8:
        m.SetReal(p, -1.5e300);
        EXPECT_EQ(m.Real(p), -1.5e300);
        break;
    }
    const int tail = c.size - (0x10000 - c.off);
    uint8_t tailBytes = 0;
    for (int i = 0; i < tail; ++i) tailBytes |= m.Byte({0x2000, static_cast<uint16_t>(i)});
    EXPECT_NE(tailBytes, 0) << "the tail belongs at offset 0";
    EXPECT_EQ(m.data()[next], 0) << "nothing may spill into the next segment";
  }
}

TEST(MemoryTest, LittleEndianLayout) {
  Memory m;
  m.SetDword({0x100, 0}, 0x11223344);
  m.SetPointer({0x100, 4}, {0xA000, 0x0102});
  const uint8_t expected[] = {0x44, 0x33, 0x22, 0x11, 0x02, 0x01, 0x00, 0xA0};
  EXPECT_EQ(std::memcmp(m.data() + 0x1000, expected, sizeof expected), 0);
  m.SetReal({0x100, 8}, 1.0);
  EXPECT_EQ(m.Byte({0x100, 15}), 0x3F);
  EXPECT_EQ(m.Byte({0x100, 14}), 0xF0);
}

TEST(MemoryTest, BlocksWrapInsideTheSegment) {
  Memory m;
  std::vector<uint8_t> block(20);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i + 1);
  m.Write({0x3000, 0xFFF6}, block.data(), block.size());
  EXPECT_EQ(m.Byte({0x3000, 0xFFFF}), 10);
  EXPECT_EQ(m.Byte({0x3000, 0x0000}), 11);
  EXPECT_EQ(m.Byte({0x3000, 0x0009}), 20);
  EXPECT_EQ(m.data()[0x40000], 0);

  std::vector<uint8_t> back(20);
  m.Read({0x3000, 0xFFF6}, back.data(), back.size());
  EXPECT_EQ(back, block);

  m.Fill({0x3000, 0xFFFE}, 4, 0xEE);
  EXPECT_EQ(m.Byte({0x3000, 0xFFFE}), 0xEE);
  EXPECT_EQ(m.Byte({0x3000, 0x0001}), 0xEE);
  EXPECT_EQ(m.Byte({0x3000, 0x0002}), 13);
  EXPECT_EQ(m.data()[0x40000], 0);
}

TEST(MemoryTest, BlockAtTheTopOfTheAddressSpace) {
  Memory m;
  const char text[] = "wraps";
  m.Write({0xFFFF, 0xFFFD}, text, 5);
  EXPECT_EQ(m.Byte({0xFFFF, 0xFFFF}), 'a');
  EXPECT_EQ(m.Byte({0xFFFF, 0x0000}), 'p');
  EXPECT_EQ(m.Byte({0xFFFF, 0x0001}), 's');
}

TEST(MemoryTest, LengthPrefixedStrings) {
  Memory m;
  const FarPtr p{0x500, 0};
  m.SetString(p, 8, "Kurvex");
  EXPECT_EQ(m.Byte(p), 6);
  EXPECT_EQ(m.String(p, 8), "Kurvex");

  m.SetString(p, 4, "abcdefgh");
  EXPECT_EQ(m.Byte(p), 4);
  EXPECT_EQ(m.String(p, 4), "abcd");

  m.SetByte(p, 200);  // a length byte above the capacity
  EXPECT_EQ(m.String(p, 4), "abcd");

  std::string longText(300, 'x');
  m.SetString(p, 1000, longText);
  EXPECT_EQ(m.Byte(p), 255);
  EXPECT_EQ(m.String(p, 1000).size(), 255u);

  m.SetString({0x600, 0xFFFE}, 10, "wrap");
  EXPECT_EQ(m.String({0x600, 0xFFFE}, 10), "wrap");

  // Appended after what the string holds, a wrapped text as well.
  std::string out = "> ";
  m.AppendString({0x600, 0xFFFE}, 10, out);
  m.AppendString(p, 3, out);
  EXPECT_EQ(out, "> wrapxxx");
}

TEST(MemoryTest, RestoreUndoesEveryWriterAndOnlyWithAPoint) {
  Memory m;
  m.Write({0x1000, 0}, "kept", 4);
  auto scribble = [](Memory& x) {
    x.SetByte({0x1000, 0}, 'K');
    x.SetWord({0x2000, 0x0FFF}, 0xBEEF);   // across a page
    x.Write({0x3000, 0xFFFE}, "wrap", 4);  // across the segment's end
    x.Fill({0x9000, 0}, 0x9000, 0xAA);     // many pages
    x.SetReal({0xFFFF, 0xFFF8}, 1.5);      // the last bytes
  };
  const std::vector<uint8_t> before(m.data(), m.data() + Memory::kSize);
  scribble(m);
  m.Restore();  // no point yet: nothing happens
  EXPECT_EQ(m.Byte({0x1000, 0}), 'K');

  Memory fresh;
  fresh.Write({0x1000, 0}, "kept", 4);
  fresh.SetRestorePoint();
  for (int round = 0; round < 2; ++round) {  // the point stays for the next round
    scribble(fresh);
    fresh.Restore();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), fresh.data())) << "round " << round;
  }
}

}  // namespace
}  // namespace pc98
