#include "color/color_lists.h"

#include <gtest/gtest.h>

namespace color {
namespace {

TEST(ColorList, ItemsRunRowByRowColourThenStyle) {
  addinrt::ItemList items = ColorListItems();
  ASSERT_EQ(items.size(), kColorListItems);
  EXPECT_EQ(items.Text(0), "BLACK  ");
  EXPECT_EQ(items.Text(13), "REVERSE");
  EXPECT_EQ(items.Text(24), "YELLOW ");
  EXPECT_EQ(items.Text(30), "BLINK  ");
  EXPECT_EQ(items.Text(31), "BLK-REV");
}

TEST(ColorList, IndexOfAWordAndWordOfAnItem) {
  struct Case {
    uint16_t word;
    int item;
  };
  for (const Case& c : {Case{0x0000, 0}, Case{0x0203, 13}, Case{0x030E, 27}, Case{0x010F, 30}, Case{0x0205, 21},
                        Case{0x020F, 29}, Case{0x0304, 19}, Case{0x0001, 4}}) {
    EXPECT_EQ(ColorListIndex(c.word), c.item) << std::hex << c.word;
    EXPECT_EQ(AttributeOfColorItem(c.item), c.word) << c.item;
  }
}

TEST(ColorList, EveryItemComesBackToItself) {
  for (int item = 0; item < kColorListItems; ++item) EXPECT_EQ(ColorListIndex(AttributeOfColorItem(item)), item);
}

TEST(ColorList, WordsItNeverProducesOpenOnTheFirstItem) {
  // 000Ah, an underline bit or a secret bit lie outside the 32 items.
  for (uint16_t word : {0x000A, 0x0403, 0x8002, 0xFFFF})
    EXPECT_EQ(OpeningItem(ColorListIndex(word), kColorListItems), 0) << std::hex << word;
  EXPECT_EQ(OpeningItem(ColorListIndex(0x030E), kColorListItems), 27);
}

TEST(GraphicsList, CodeIsSevenMinusTheItem) {
  addinrt::ItemList items = GraphicsListItems();
  ASSERT_EQ(items.size(), kGraphicsListItems);
  EXPECT_EQ(items.Text(7), "WHITE  ");
  EXPECT_EQ(GraphicsListIndex(7), 0);   // black
  EXPECT_EQ(GraphicsCodeOfItem(7), 0);  // white
  EXPECT_EQ(GraphicsListIndex(3), 4);
  EXPECT_EQ(GraphicsCodeOfItem(4), 3);
  EXPECT_EQ(OpeningItem(GraphicsListIndex(9), kGraphicsListItems), 0);
  EXPECT_EQ(OpeningItem(GraphicsListIndex(0xFFFF), kGraphicsListItems), 0);
}

TEST(ShadowSwitch, FlipsToOneOnlyFromZero) {
  EXPECT_EQ(FlipSwitch(0), 1);
  EXPECT_EQ(FlipSwitch(1), 0);
  EXPECT_EQ(FlipSwitch(2), 0);
}

}  // namespace
}  // namespace color
