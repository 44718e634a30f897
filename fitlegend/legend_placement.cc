#include "fitlegend/legend_placement.h"

#include "addinrt/runtime.h"
#include "util/shift_jis.h"

namespace fitlegend {

using addinrt::LegendStringTableView;
using addinrt::LegendStringView;

int FirstFreeLegendEntry(const LegendStringTableView& table) {
  for (int k = 1; k < LegendStringTableView::kEntries; ++k)
    if (table.entry(k).stringText().empty()) return k;
  return 0;
}

std::string PlaceInLegendTable(const LegendStringTableView& table, const std::string& equation) {
  int k = FirstFreeLegendEntry(table);
  if (k == 0) return util::Utf8ToCp932("|Legend|String| がいっぱいです");
  LegendStringView entry = table.entry(k);
  entry.CopyFrom(table.entry(0), LegendStringView::kSize);
  entry.set_stringText(equation);
  return "|Legend|String|" + std::to_string(k) + util::Utf8ToCp932(":| に設定されました");
}

}  // namespace fitlegend
