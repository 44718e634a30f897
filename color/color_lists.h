#ifndef COLOR_COLOR_LISTS_H_
#define COLOR_COLOR_LISTS_H_

#include <cstdint>

#include "addinrt/item_list.h"

namespace color {

// The colour list: 8 rows of colours by 4 columns of styles (plain,
// reverse, blink, blink and reverse), 32 items of 7 characters.
constexpr int kColorListItems = 32;
addinrt::ItemList ColorListItems();
// The item an attribute word stands at. Words COLOR never produces can
// land outside the list.
int ColorListIndex(uint16_t attribute);
// The attribute word of an item.
uint16_t AttributeOfColorItem(int item);

// The graphics colour list: the 8 colour names; a graphics colour code
// is 7 minus the item.
constexpr int kGraphicsListItems = 8;
addinrt::ItemList GraphicsListItems();
int GraphicsListIndex(uint16_t code);
uint16_t GraphicsCodeOfItem(int item);

// A shadow switch flipped: 0 becomes 1, anything else 0.
uint16_t FlipSwitch(uint16_t value);

// Where a list opens for a stored value: its item, or the first item when
// the value stands for none (a foreign table may hold any word).
int OpeningItem(int index, int count);

}  // namespace color

#endif  // COLOR_COLOR_LISTS_H_
