#include "host/legend_menu.h"

#include "addinrt/sjis_text.h"
#include "host/host_screen.h"
#include "host/interactive_screen.h"
#include "host/menu_parts.h"
#include "util/shift_jis.h"

namespace host {
namespace {

using addinrt::LegendStringView;
using util::Utf8ToCp932;

constexpr int kStrings = 20, kLabelWidth = 44, kFieldColumn = 20, kFieldWidth = 50;

}  // namespace

MenuEnd RunLegendMenu(MenuContext& ctx, int& last) {
  const addinrt::LegendStringTableView table = ctx.segment().legendStringTable();
  std::vector<PullDownItem> items;
  for (int k = 1; k <= kStrings; ++k) {
    const std::string number = (k < 10 ? " " : "") + std::to_string(k) + " ";
    const std::string text = table.entry(k).stringText();
    items.push_back({FitText(Utf8ToCp932(number) + (text.empty() ? Utf8ToCp932("(free)") : text), kLabelWidth),
                     "Legend string " + std::to_string(k) + ": Enter edits or clears it"});
  }
  const int r = PullDown(ctx, kBarLegend, " Legend strings ", items, last, false);
  if (r == -2) return MenuEnd::kLeft;
  if (r == -3) return MenuEnd::kRight;
  if (r < 0) return MenuEnd::kClosed;

  const LegendStringView s = table.entry(r + 1);
  int action = 0;
  const std::vector<PullDownItem> what = {{Utf8ToCp932("Edit"), "Edit: change the text"},
                                          {Utf8ToCp932("Clear"), "Clear: the string becomes free"}};
  const int a = PullDown(ctx, kBarLegend, " String " + std::to_string(r + 1) + " ", what, action, true);
  if (a == 0) {
    std::optional<std::string> text = EditText(ctx, kFieldColumn, 5 + r, kFieldWidth, s.stringText(), "LEGEND STRING");
    if (!text) return MenuEnd::kDone;
    if (s.stringText().empty()) {
      // A new text starts with the template's size, direction and colour.
      const LegendStringView tmpl = table.entry(0);
      s.set_stringWord0(tmpl.stringWord0());
      s.set_stringWord2(tmpl.stringWord2());
      s.set_stringWord4(tmpl.stringWord4());
    }
    s.set_stringText(*text);
    ctx.SetStatus(Utf8ToCp932("Legend: string " + std::to_string(r + 1) + " set"));
  } else if (a == 1) {
    s.set_stringText("");
    ctx.SetStatus(Utf8ToCp932("Legend: string " + std::to_string(r + 1) + " cleared"));
  }
  return MenuEnd::kDone;
}

}  // namespace host
