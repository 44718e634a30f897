#ifndef ADDINRT_LIST_SELECTION_H_
#define ADDINRT_LIST_SELECTION_H_

#include <cstdint>

#include "addinrt/host_link.h"
#include "addinrt/item_list.h"
#include "addinrt/key_input.h"
#include "addinrt/windows.h"
#include "pc98/console.h"

namespace addinrt {

// One call of Lists::ListSelect: the items of the current window drawn in
// its area, in as many columns as fit, and its list position moved by the
// keys until one ends the choice.
class ListSelection {
 public:
  ListSelection(pc98::Console& console, HostLink& link, KeyInput& keys, WindowStack& windows, int count,
                const ItemList& items);

  // The item chosen, or -1 (closed, or an empty list), -2 and -3 (left and
  // right in a pull-down list); only drawn, the current item. `doubleClick`
  // gets the SHIFT state of the last key.
  int16_t Run(bool displayOnly, uint8_t& doubleClick);

 private:
  int last() const { return count_ - 1; }
  int page() const { return rows_ * pos_.columns; }

  void DrawAll();
  // The item `index` in cell `position` of the shown part, and the scroll
  // marks after it.
  void DrawItem(int index, int position, bool highlighted);
  void DrawScrollMarks();

  void MoveUp();
  void MoveDown();
  void MoveLeft();
  void MoveRight();
  void MoveHome();
  void MoveEnd();
  void RollDown();
  void RollUp();
  // The next item with this initial, the current one last; false if none.
  bool FindInitial(uint8_t ch);
  // After a key: the position back in the list and in sight, redrawn.
  void Settle(int rememberedCurrent, int rememberedTop);

  // The moves the keys of the key map make, in the order they are tried.
  static const KeyAction<ListSelection> kKeyMoves[];

  pc98::Console& console_;
  HostLink& link_;
  KeyInput& keys_;
  WindowStack& windows_;
  const ItemList& items_;
  const int count_;
  const int itemWidth_, cellWidth_;
  const ScreenArea& area_;
  const ColorSet& colors_;
  const int rows_;
  const ListOptions options_;
  ListPosition& pos_;
};

}  // namespace addinrt

#endif  // ADDINRT_LIST_SELECTION_H_
