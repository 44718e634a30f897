#ifndef ADDINRT_LISTS_H_
#define ADDINRT_LISTS_H_

#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

#include "addinrt/host_link.h"
#include "addinrt/item_list.h"
#include "addinrt/key_input.h"
#include "addinrt/windows.h"
#include "pc98/machine.h"

namespace addinrt {

// A set of characters (allowed answers of PromptChoice).
using CharSet = std::bitset<256>;
CharSet CharsOf(std::string_view chars);
CharSet CharRange(uint8_t first, uint8_t last);

// Selection lists in the current window, the menus that wrap them in a
// window of their own, and the one-row prompt. The list position lives in
// the window state, so a menu keeps its place under the dialogs opened
// above it.
class Lists {
 public:
  Lists(pc98::Machine& machine, HostLink& link, KeyInput& keys, WindowStack& windows);

  // The next list options, which the next window takes over.
  void SetListOptions(uint8_t wrapAround, uint8_t firstLetterSelect, uint8_t pullDown, uint8_t framed);

  // The item chosen, or -1 (closed, or an empty list), -2 and -3 (left and
  // right in a pull-down list). `doubleClick` gets the SHIFT state of the
  // last key, or 1 for a handler's double click.
  int16_t ListSelect(bool displayOnly, uint8_t& doubleClick, int count, const ItemList& items);
  int16_t MenuSelect(int x, int y, int columns, int rows, int itemWidth, int first, int count, const ItemList& items,
                     std::string_view upper, std::string_view lower);
  // A menu window that stays open between MenuOpen and MenuClose; MenuRun
  // reopens on the item chosen last.
  void MenuOpen(int x, int y, int columns, int rows, int itemWidth, int first, int count);
  int16_t MenuRun(const ItemList& items, std::string_view upper, std::string_view lower);
  // Draws the open menu without taking input.
  void MenuShow(int top, int current, const ItemList& items, std::string_view upper, std::string_view lower);
  // Pops the menu and closes the top window, whichever it is.
  void MenuClose();
  // Waits for a character in `allowed` (not converted to upper case).
  uint8_t PromptChoice(int x, int y, std::string_view prompt, std::string_view upper, std::string_view lower,
                       const CharSet& allowed);

 private:
  struct MenuRecord {
    int rows = 0;
    int itemWidth = 0;
    int count = 0;
  };

  pc98::Machine& machine_;
  HostLink& link_;
  KeyInput& keys_;
  WindowStack& windows_;
  std::vector<MenuRecord> menus_;
};

}  // namespace addinrt

#endif  // ADDINRT_LISTS_H_
