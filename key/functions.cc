#include "key/functions.h"

#include <cstdio>

namespace key {

addinrt::ItemList FunctionListItems() {
  addinrt::ItemList items(14);
  for (const Function& f : kFunctions) items.Add(f.label);
  return items;
}

std::string ControlCodeName(int code) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02X: ^%c  ", code & 0x1F, 0x40 + (code & 0x1F));
  return buffer;
}

addinrt::ItemList ControlCodeItems() {
  addinrt::ItemList items(8);
  for (int code = 0; code < kControlCodes; ++code) items.Add(ControlCodeName(code));
  return items;
}

}  // namespace key
