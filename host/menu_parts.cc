#include "host/menu_parts.h"

#include <algorithm>
#include <bit>

#include "addinrt/color_table.h"
#include "addinrt/item_list.h"
#include "addinrt/number_text.h"
#include "addinrt/sci_text.h"
#include "addinrt/sjis_text.h"
#include "host/interactive_screen.h"
#include "util/number_syntax.h"
#include "util/shift_jis.h"

namespace host {
namespace {

namespace co = addinrt::color_offset;
using util::Utf8ToCp932;

// Below the bar and the hint row.
constexpr int kPullDownRow = 3;
// As wide as the add-ins' real fields.
constexpr int kRealFieldWidth = 25;

addinrt::ItemList Items(const std::vector<PullDownItem>& items, int width) {
  addinrt::ItemList list(width, 0);
  for (const PullDownItem& i : items) list.Add(i.label);
  return list;
}

int Widest(const std::vector<PullDownItem>& items) {
  size_t w = 1;
  for (const PullDownItem& i : items) w = std::max(w, i.label.size());
  return static_cast<int>(w);
}

std::vector<std::string> HelpOf(const std::vector<PullDownItem>& items) {
  std::vector<std::string> help;
  for (const PullDownItem& i : items) help.push_back(i.help);
  return help;
}

}  // namespace

int BarItemColumn(int barItem) { return kBarColumn + barItem * kBarSlot; }

int PullDown(MenuContext& ctx, int barItem, std::string_view title, const std::vector<PullDownItem>& items, int& last,
             bool firstLetterSelect) {
  const int n = static_cast<int>(items.size());
  if (n == 0) return -1;
  last = std::clamp(last, 0, n - 1);
  ctx.SetHelp(HelpOf(items));
  // Its parent is the bar's item.
  addinrt::ListPosition& bar = ctx.rt().windows().listPosition();
  bar.top = 0;
  bar.current = barItem;
  bar.columns = kBarItems;
  ctx.rt().windows().UseHostColors(co::kMenuA);
  ctx.rt().lists().SetListOptions(1, firstLetterSelect ? 1 : 0, 1, 1);
  // Wide enough for its title too, which would be cut.
  const int width = std::max(Widest(items), static_cast<int>(Utf8ToCp932(title).size()));
  const int r = ctx.rt().lists().MenuSelect(BarItemColumn(barItem) - 1, kPullDownRow, 1, n, width, last, n,
                                            Items(items, width), Utf8ToCp932(title), "");
  ctx.SetHelp({});
  if (r >= 0) last = r;
  return r;
}

HintRow::HintRow(MenuContext& ctx, Focus focus)
    : ctx_(ctx),
      columns_(ctx.machine().screen().columns),
      cells_(static_cast<size_t>(addinrt::WindowStack::SaveBlockSize(columns_, 1))) {
  ctx_.rt().windows().SaveScreenBlock(1, 2, columns_, 1, cells_.data());
  // The console's cursor and colour are the windows' business: kept.
  pc98::Console& console = ctx_.machine().console();
  const int column = console.cursorColumn(), row = console.cursorRow();
  const uint16_t attribute = console.attribute();
  DrawHintRow(console, ctx_.segment(), focus);
  console.GotoXY(column, row);
  console.SetAttribute(attribute);
}

HintRow::~HintRow() { ctx_.rt().windows().RestoreScreenBlock(1, 2, columns_, 1, cells_.data()); }

Dialog::Dialog(MenuContext& ctx, int column, int row, int itemWidth, int items, std::string_view title)
    : hint_(ctx, Focus::kDialog),
      ctx_(ctx),
      column_(column),
      row_(row),
      itemWidth_(itemWidth),
      title_(Utf8ToCp932(title)) {
  ctx_.rt().windows().UseHostColors(co::kSettingA);
  ctx_.rt().lists().SetListOptions(1, 0, 0, 1);
  ctx_.rt().lists().MenuOpen(column, row, 1, items, itemWidth, 0, items);
}

Dialog::~Dialog() {
  ctx_.rt().lists().MenuClose();
  ctx_.SetHelp({});
}

int Dialog::Run(const std::vector<PullDownItem>& items) {
  ctx_.SetHelp(HelpOf(items));
  ctx_.rt().lists().SetListOptions(1, 0, 0, 1);
  const int r = ctx_.rt().lists().MenuRun(Items(items, itemWidth_), title_, "");
  ctx_.SetHelp({});
  return r;
}

std::optional<std::string> EditText(MenuContext& ctx, int column, int row, int width, std::string text,
                                    std::string_view title) {
  const HintRow hint(ctx, Focus::kTyping);
  ctx.rt().windows().UseHostColors(co::kInput);
  if (!ctx.rt().editor().EditLine(column, row, width, text, Utf8ToCp932(title), "")) return std::nullopt;
  return text;
}

std::optional<int32_t> EditNumber(MenuContext& ctx, int column, int row, std::string_view title, int32_t value,
                                  int32_t lo, int32_t hi) {
  std::optional<std::string> text = EditText(ctx, column, row, 12, std::to_string(value), title);
  if (!text) return std::nullopt;
  std::optional<int32_t> n = util::ReadInteger(*text, util::NumberDialect::kNumberField);
  if (!n || *n < lo || *n > hi) {
    ShowError(ctx,
              "Error: " + std::string(title) + " is a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return std::nullopt;
  }
  return n;
}

std::optional<double> EditRealNumber(MenuContext& ctx, int column, int row, std::string_view title, double value) {
  std::optional<std::string> text =
      EditText(ctx, column, row, kRealFieldWidth, addinrt::SciText(value, addinrt::kDialogSciWidth), title);
  if (!text) return std::nullopt;
  double typed = value;
  if (!addinrt::ParseReal(*text, typed)) {
    ShowError(ctx, "Error: " + std::string(title) + " is a number such as 1000, -2.5 or 1.5E-3");
    return std::nullopt;
  }
  if (std::bit_cast<uint64_t>(typed) == std::bit_cast<uint64_t>(value)) return std::nullopt;
  return typed;
}

bool AskYesNo(MenuContext& ctx, int column, int row, std::string_view question) {
  const HintRow hint(ctx, Focus::kQuestion);
  const uint8_t answer = ctx.rt().reports().ConfirmYesNo(column, row, Utf8ToCp932(question));
  return answer == 'Y' || answer == 'y';
}

void ShowError(MenuContext& ctx, std::string_view message) { ctx.rt().reports().ShowError(Utf8ToCp932(message)); }

}  // namespace host
