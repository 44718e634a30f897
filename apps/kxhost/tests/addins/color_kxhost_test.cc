// COLOR as the host runs it: through kxhost, on a state file.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "addinrt/color_table.h"
#include "addinrt/host_area.h"
#include "apps/kxhost/tests/kxhost_test_support.h"
#include "color/color_table_copy.h"
#include "color/schemes.h"

namespace color {
namespace {

using kxtest::KxhostFolder;
using kxtest::KxResult;
namespace off = addinrt::color_offset;

constexpr int kTableAt = addinrt::HostOffset(addinrt::HostPointer::kColorTable);

ColorTableCopy TableOf(const std::vector<uint8_t>& state) {
  ColorTableCopy::Bytes b{};
  for (int i = 0; i < addinrt::kColorTableSize; ++i) b[i] = state[kTableAt + i];
  return ColorTableCopy(b);
}

void PutTable(std::vector<uint8_t>& state, const ColorTableCopy& table) {
  for (int i = 0; i < addinrt::kColorTableSize; ++i) state[kTableAt + i] = table.bytes()[i];
}

// A host table COLOR could never have written, so that any word it
// writes on its own shows.
ColorTableCopy ForeignTable() {
  ColorTableCopy::Bytes b{};
  for (int i = 0; i < addinrt::kColorTableSize; ++i) b[i] = static_cast<uint8_t>(i * 37 + 11);
  return ColorTableCopy(b);
}

class ColorKxhostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.CreateState();
    std::vector<uint8_t> state = folder_.StateBytes();
    PutTable(state, start_);
    folder_.SetStateBytes(state);
  }
  KxResult Run(const std::string& keys, bool attrs = false) {
    std::vector<std::string> args{"run", "color", "--keys", keys};
    if (attrs) args.push_back("--attrs");
    return folder_.Run(args);
  }
  ColorTableCopy Table() const { return TableOf(folder_.StateBytes()); }

  KxhostFolder folder_{"color"};
  ColorTableCopy start_ = ForeignTable();
};

TEST_F(ColorKxhostTest, AbortAfterChangesLeavesTheHostTable) {
  // A part changed, then the three stored schemes, then "Abort".
  KxResult r = Run("<CR><CR><DOWN><DOWN><DOWN><DOWN><CR><HOME><CR><ESC><ESC>DTRA");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Table(), start_);
}

TEST_F(ColorKxhostTest, EndRightAfterStartWritesBackWhatWasRead) {
  KxResult r = Run("E");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Table(), start_);
}

TEST_F(ColorKxhostTest, StoredSchemesReachTheHostOnEnd) {
  ColorTableCopy twoTone = start_;
  ApplyTwoTone(twoTone);
  struct Case {
    const char* keys;
    ColorTableCopy expected;
  };
  for (const Case& c :
       {Case{"DE", DefaultScheme()}, Case{"RE", ReverseScheme()}, Case{"TE", twoTone}, Case{"RDE", DefaultScheme()}}) {
    SetUp();
    KxResult r = Run(c.keys);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Table(), c.expected) << c.keys;
  }
}

TEST_F(ColorKxhostTest, SetFileColourShowsOnTheFirstSampleAndLandsOnEnd) {
  start_ = DefaultScheme();
  SetUp();
  // "File window ", "Set     file", then MAGENTA BLINK (item 22).
  KxResult r =
      Run("<CR><CR><DOWN><DOWN><DOWN><DOWN><CR><HOME><DOWN><DOWN><DOWN><DOWN><DOWN>"
          "<RIGHT><RIGHT><CR><SCREEN><ESC><ESC>E",
          true);
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> lines = kxtest::Lines(r.out);
  ASSERT_GE(lines.size(), 50u) << r.out;
  const std::string& row4 = lines[25 + 3];
  const std::string& row5 = lines[25 + 4];
  EXPECT_EQ(lines[3].substr(lines[3].find("TEST1"), 12), "TEST1   .DAT");
  for (int col = 22; col <= 35; ++col) {
    EXPECT_EQ(row4.substr(2 * (col - 1), 2), "63") << col;  // magenta, blink
    EXPECT_EQ(row5.substr(2 * (col - 1), 2), "C5") << col;  // the second file keeps its own
  }

  ColorTableCopy expected = DefaultScheme();
  expected.set_word(off::kFileWindow + 10, 0x0105);
  EXPECT_EQ(Table(), expected);
}

TEST_F(ColorKxhostTest, PartsChangeTheirOwnWords) {
  struct Case {
    const char* what;
    int offset;
    uint16_t before, after;
    const char* keys;
  };
  const Case cases[] = {
      // "Graphics    " (the element list wraps up to it), "Gauge1": opens on
      // BLACK for 7; WHITE is the last item.
      {"gauge1 white", 24, 7, 0, "<CR><UP><CR><CR><UP><CR><ESC><ESC>E"},
      // "Message     ", "Shadow  ": a switch holding 2 flips to 0.
      {"message shadow", 2, 2, 0, "<CR><UP><UP><CR><DOWN><CR><ESC><ESC>E"},
      {"message shadow on", 2, 0, 1, "<CR><UP><UP><CR><DOWN><CR><ESC><ESC>E"},
      // "Menue A     ", "First letter ": 030Eh opens on YELLOW BLK-REV (27);
      // one step left is YELLOW BLINK.
      {"menu A first letter", off::kMenuA + 14, 0x030E, 0x010E,
       "<CR><DOWN><DOWN><CR><UP><UP><CR><LEFT><CR><ESC><ESC>E"},
      // ESC in the colour list keeps the word.
      {"escape keeps", off::kMenuA + 14, 0x030E, 0x030E, "<CR><DOWN><DOWN><CR><UP><UP><CR><LEFT><ESC><ESC><ESC>E"},
  };
  for (const Case& c : cases) {
    start_ = DefaultScheme();
    start_.set_word(c.offset, c.before);
    SetUp();
    KxResult r = Run(c.keys);
    ASSERT_EQ(r.status, 0) << c.what << "\n" << r.out;
    ColorTableCopy expected = start_;
    expected.set_word(c.offset, c.after);
    EXPECT_EQ(Table(), expected) << c.what;
  }
}

}  // namespace
}  // namespace color
