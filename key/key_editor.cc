#include "key/key_editor.h"

#include "key/functions.h"

namespace key {
namespace {

using addinrt::ItemList;
using addinrt::Runtime;
namespace off = addinrt::color_offset;

enum MainChoice { kCustomize = 0, kDefault, kEnd, kAbort };

void ChooseCode(Runtime& rt, uint8_t& code) {
  static const ItemList items = ControlCodeItems();
  rt.windows().UseHostColors(off::kSettingA);
  // A code outside the list (a foreign table) opens on its first item.
  int first = code < kControlCodes ? code : 0;
  int r = rt.lists().MenuSelect(27, 7, 4, 8, 8, first, kControlCodes, items, "", "");
  if (r >= 0) code = static_cast<uint8_t>(r);
}

void EditFunctions(Runtime& rt, addinrt::KeyCodes& working) {
  static const ItemList items = FunctionListItems();
  const int count = static_cast<int>(kFunctions.size());
  rt.windows().UseHostColors(off::kMenuB);
  rt.lists().MenuOpen(10, 4, 1, count, 14, 0, count);
  for (;;) {
    int f = rt.lists().MenuRun(items, "", "");
    if (f < 0) break;
    ChooseCode(rt, working[kFunctions[f].slot]);
  }
  rt.lists().MenuClose();
}

}  // namespace

bool EditKeys(Runtime& rt, addinrt::KeyCodes& working) {
  static const ItemList mainItems = [] {
    ItemList items(9);
    for (const char* text : {"Customize", "Default  ", "End      ", "Abort    "}) items.Add(text);
    return items;
  }();
  for (;;) {
    rt.lists().SetListOptions(1, 1, 0, 1);
    rt.windows().UseHostColors(off::kMenuA);
    rt.lists().MenuOpen(9, 2, 1, 4, 9, 0, 4);
    rt.lists().SetListOptions(1, 0, 0, 1);
    int choice;
    while ((choice = rt.lists().MenuRun(mainItems, "Kurvex Key", "")) < kDefault)
      if (choice == kCustomize) EditFunctions(rt, working);
    rt.lists().MenuClose();
    if (choice == kDefault) {
      working = addinrt::kBuiltInKeys;
      continue;
    }
    return choice == kEnd;
  }
}

}  // namespace key
