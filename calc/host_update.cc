#include "calc/host_update.h"

#include <algorithm>

namespace calc {

namespace {

constexpr std::string_view kLegend = "%CALC.ADI";

int FindEntry(const addinrt::DataFileTableView& table, std::string_view path, int count) {
  for (int k = count; k >= 1; --k) {
    if (table.entry(k).path() == path) return k;
  }
  return 0;
}

}  // namespace

int RegisterCalcFile(const addinrt::DataFileTableView& table, std::string_view path, const CalcSettings& s) {
  using Entry = addinrt::DataFileEntryView;
  const int count = table.count();
  // A count outside 0..20 would reach past the table or into the template.
  const int searched = std::clamp(count, 0, addinrt::DataFileTableView::kMaxFiles);
  int k = FindEntry(table, path, searched);
  if (k == 0) {
    if (count < 0 || count >= addinrt::DataFileTableView::kMaxFiles) return 0;
    k = count + 1;
    table.entry(k).CopyFrom(table.entry(0), Entry::kSize);
    table.set_count(static_cast<int16_t>(k));
  }
  const Entry e = table.entry(k);
  e.set_path(path);
  e.set_xColumn(1);
  e.set_yColumn(2);
  e.set_plotType(s.plotKind);
  e.set_entrySkipLines(2);
  e.set_entryStepLines(1);
  e.set_entryFinalLine(-1);
  e.SetI16(Entry::kWord102, 0);
  e.SetI16(Entry::kWord104, 0);
  e.set_legend(kLegend);
  e.set_xExpression("X");
  e.set_yExpression(s.expression);
  return k;
}

void ClearAxisScales(const addinrt::AxisTableView& axes) {
  using Record = addinrt::AxisRecordView;
  for (int k = 0; k < addinrt::AxisTableView::kRecords; ++k) {
    const Record r = axes.record(k);
    r.set_axisReal0(-1.0);
    r.set_axisReal8(1.0);
    r.set_axisReal16(1.0);
    r.SetU8(Record::kByte24, 0);
    r.SetU8(Record::kByte25, 0);
    r.SetU8(Record::kByte26, 0);
  }
}

}  // namespace calc
