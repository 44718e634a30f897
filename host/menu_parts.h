#ifndef HOST_MENU_PARTS_H_
#define HOST_MENU_PARTS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/interactive_screen.h"
#include "host/menu_context.h"

namespace host {

// The pieces every menu of the host's bar is made of, on the runtime.

// The column of a bar item's name.
int BarItemColumn(int barItem);

struct PullDownItem {
  std::string label;  // Shift-JIS
  std::string help;   // English, for the help line
};
// A pull-down under bar item `barItem` in the host's menu colours: the
// item chosen, -1 when closed, -2 and -3 for the neighbours on the left
// and right. `last` keeps the item to start on. With `firstLetterSelect` a
// letter takes its item at once.
int PullDown(MenuContext& ctx, int barItem, std::string_view title, const std::vector<PullDownItem>& items, int& last,
             bool firstLetterSelect);

// While it lives, the screen's hint row says what the keys of a dialog or
// of a question do; then the row is as it was.
class HintRow {
 public:
  HintRow(MenuContext& ctx, Focus focus);
  ~HintRow();
  HintRow(const HintRow&) = delete;
  HintRow& operator=(const HintRow&) = delete;

 private:
  MenuContext& ctx_;
  int columns_;
  std::vector<uint8_t> cells_;
};

// A settings dialog as the add-ins' are: a menu window that stays open
// while its items open fields level with them.
class Dialog {
 public:
  Dialog(MenuContext& ctx, int column, int row, int itemWidth, int items, std::string_view title);
  ~Dialog();
  // The item chosen, or -1 for the close-window key.
  int Run(const std::vector<PullDownItem>& items);
  // Where a field of item `item` opens.
  int FieldColumn() const { return column_ + itemWidth_ + 4; }
  int FieldRow(int item) const { return row_ + 1 + item; }

 private:
  HintRow hint_;
  MenuContext& ctx_;
  int column_, row_, itemWidth_;
  std::string title_;
};

// The line editor in the input colours; nullopt when cancelled. Texts
// are Shift-JIS.
std::optional<std::string> EditText(MenuContext& ctx, int column, int row, int width, std::string text,
                                    std::string_view title);
// A whole number in [lo, hi], or a real, through the line editor; a text
// that is not one is shown as an error and keeps the value. Nothing when
// cancelled or unchanged.
std::optional<int32_t> EditNumber(MenuContext& ctx, int column, int row, std::string_view title, int32_t value,
                                  int32_t lo, int32_t hi);
std::optional<double> EditRealNumber(MenuContext& ctx, int column, int row, std::string_view title, double value);

// The Y/N question in the verify colours: true for Y or y.
bool AskYesNo(MenuContext& ctx, int column, int row, std::string_view question);
// The error box (UTF-8 text).
void ShowError(MenuContext& ctx, std::string_view message);

}  // namespace host

#endif  // HOST_MENU_PARTS_H_
