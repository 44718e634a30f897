#ifndef COLOR_ELEMENTS_H_
#define COLOR_ELEMENTS_H_

#include <span>
#include <string_view>
#include <vector>

#include "addinrt/item_list.h"

namespace color {

// What choosing a part does to its word.
enum class PartKind {
  kAttribute,  // the colour list
  kSwitch,     // flipped
  kGraphics,   // the graphics colour list
};

struct Part {
  std::string_view label;
  PartKind kind;
  int offset;  // of the word in ColorTable
};

// Which mock-ups show while an element is edited.
enum class PreviewGroup { kNone, kMenuGroup, kBoxGroup };

struct Element {
  std::string_view name;
  int itemWidth;  // of its part list
  std::vector<Part> parts;
  PreviewGroup preview;
};

// The element list, in its order.
const std::vector<Element>& Elements();
addinrt::ItemList ElementListItems();
addinrt::ItemList PartListItems(const Element& element);

}  // namespace color

#endif  // COLOR_ELEMENTS_H_
