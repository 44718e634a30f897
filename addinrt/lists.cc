#include "addinrt/lists.h"

#include <algorithm>
#include <string>

#include "addinrt/list_selection.h"
#include "util/shift_jis.h"

namespace addinrt {

CharSet CharsOf(std::string_view chars) {
  CharSet set;
  for (char c : chars) set.set(static_cast<uint8_t>(c));
  return set;
}

CharSet CharRange(uint8_t first, uint8_t last) {
  CharSet set;
  for (int c = first; c <= last; ++c) set.set(c);
  return set;
}

Lists::Lists(pc98::Machine& machine, HostLink& link, KeyInput& keys, WindowStack& windows)
    : machine_(machine), link_(link), keys_(keys), windows_(windows) {}

void Lists::SetListOptions(uint8_t wrapAround, uint8_t firstLetterSelect, uint8_t pullDown, uint8_t framed) {
  windows_.nextListOptions() = {wrapAround, firstLetterSelect, pullDown, framed};
}

int16_t Lists::ListSelect(bool displayOnly, uint8_t& doubleClick, int count, const ItemList& items) {
  return ListSelection(machine_.console(), link_, keys_, windows_, count, items).Run(displayOnly, doubleClick);
}

int16_t Lists::MenuSelect(int x, int y, int columns, int rows, int itemWidth, int first, int count,
                          const ItemList& items, std::string_view upper, std::string_view lower) {
  windows_.OpenWindow(x, y, columns * (itemWidth + 2), rows);
  windows_.listPosition().top = 0;
  windows_.listPosition().current = first;
  windows_.DrawWindowFrame(upper, lower);
  uint8_t scratch = 0;
  int16_t r = ListSelect(false, scratch, count, items);
  windows_.CloseWindow();
  return r;
}

void Lists::MenuOpen(int x, int y, int columns, int rows, int itemWidth, int first, int count) {
  windows_.OpenWindow(x, y, columns * (itemWidth + 2), rows);
  menus_.push_back({rows, itemWidth, count});
  windows_.listPosition().top = 0;
  windows_.listPosition().current = first;
}

int16_t Lists::MenuRun(const ItemList& items, std::string_view upper, std::string_view lower) {
  if (menus_.empty()) return -1;
  windows_.DrawWindowFrame(upper, lower);
  uint8_t scratch = 0;
  return ListSelect(false, scratch, menus_.back().count, items);
}

void Lists::MenuShow(int top, int current, const ItemList& items, std::string_view upper, std::string_view lower) {
  if (menus_.empty()) return;
  windows_.DrawWindowFrame(upper, lower);
  windows_.listPosition().top = top;
  windows_.listPosition().current = current;
  uint8_t scratch = 0;
  ListSelect(true, scratch, menus_.back().count, items);
}

void Lists::MenuClose() {
  if (!menus_.empty()) menus_.pop_back();
  windows_.CloseWindow();
}

uint8_t Lists::PromptChoice(int x, int y, std::string_view prompt, std::string_view upper, std::string_view lower,
                            const CharSet& allowed) {
  // No wider than its framed box on the screen: a longer text (a long path
  // in a question) would run on into the lines below, outside what the
  // window puts back.
  const std::string text(util::CutWhole(prompt, static_cast<size_t>(std::max(windows_.geometry().columns - 4, 0)),
                                        util::LeadBytes::kLineEditor));
  windows_.OpenWindow(x, y, static_cast<int>(text.size()) + 2, 1);
  windows_.DrawWindowFrame(upper, lower);
  std::string row = " " + text + " ";
  windows_.WriteAt(windows_.currentArea().column, windows_.currentArea().row, row,
                   windows_.currentColors()[ColorSet::kBackGround]);
  machine_.console().SetAttribute(kPlainAttribute);
  uint8_t ch = 0;
  do {
    keys_.SetCursorOptions(kCursorHiddenSecondForm);
    link_.CallHostService(kServicePromptRow, windows_.serviceWindow());
    ch = keys_.KeyAfterService().ch;
  } while (!allowed.test(ch));
  keys_.CursorOff();
  windows_.CloseWindow();
  return ch;
}

}  // namespace addinrt
