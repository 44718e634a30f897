#ifndef KEY_FUNCTIONS_H_
#define KEY_FUNCTIONS_H_

#include <array>
#include <string>
#include <string_view>

#include "addinrt/item_list.h"
#include "addinrt/key_table.h"

namespace key {

struct Function {
  std::string_view label;
  addinrt::KeySlot slot;
};

// The function list, in the order KEY shows it (not the slot order).
constexpr std::array<Function, addinrt::kKeySlotCount> kFunctions{{
    {"Close window  ", addinrt::kCloseWindow},
    {"Select menue  ", addinrt::kSelectMenu},
    {"Move left     ", addinrt::kMoveLeft},
    {"Move right    ", addinrt::kMoveRight},
    {"Move up       ", addinrt::kMoveUp},
    {"Move down     ", addinrt::kMoveDown},
    {"Roll up       ", addinrt::kRollUp},
    {"Roll down     ", addinrt::kRollDown},
    {"Home position ", addinrt::kHomePosition},
    {"Final position", addinrt::kFinalPosition},
    {"Back space    ", addinrt::kBackSpace},
    {"Delete        ", addinrt::kDelete},
}};

addinrt::ItemList FunctionListItems();

// The 32 control codes as KEY names them ("1B: ^[  "); item n is code n.
constexpr int kControlCodes = 32;
std::string ControlCodeName(int code);
addinrt::ItemList ControlCodeItems();

}  // namespace key

#endif  // KEY_FUNCTIONS_H_
