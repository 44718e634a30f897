#include "key/functions.h"

#include <gtest/gtest.h>

#include <set>

namespace key {
namespace {

TEST(FunctionList, ShowsEverySlotOnceInItsOwnOrder) {
  std::set<int> slots;
  for (const Function& f : kFunctions) {
    EXPECT_EQ(f.label.size(), 14u) << f.label;
    slots.insert(f.slot);
  }
  EXPECT_EQ(slots.size(), 12u);
  // The list order differs from the slot order here.
  EXPECT_EQ(kFunctions[1].label, "Select menue  ");
  EXPECT_EQ(kFunctions[1].slot, addinrt::kSelectMenu);
  EXPECT_EQ(kFunctions[10].label, "Back space    ");
  EXPECT_EQ(kFunctions[10].slot, addinrt::kBackSpace);
  EXPECT_EQ(kFunctions[8].slot, addinrt::kHomePosition);
  EXPECT_EQ(kFunctions[9].slot, addinrt::kFinalPosition);
}

TEST(ControlCodes, NameEachCodeWithItsCaretLetter) {
  addinrt::ItemList items = ControlCodeItems();
  ASSERT_EQ(items.size(), 32);
  struct Case {
    int code;
    const char* text;
  };
  for (const Case& c : {Case{0x00, "00: ^@  "}, Case{0x01, "01: ^A  "}, Case{0x13, "13: ^S  "}, Case{0x1A, "1A: ^Z  "},
                        Case{0x1B, "1B: ^[  "}, Case{0x1C, "1C: ^\\  "}, Case{0x1F, "1F: ^_  "}})
    EXPECT_EQ(items.Text(c.code), c.text);
}

}  // namespace
}  // namespace key
