#ifndef ADDINRT_DATA_FILE_TABLE_H_
#define ADDINRT_DATA_FILE_TABLE_H_

#include <string>

#include "addinrt/memory_view.h"
#include "util/data_file_lines.h"

namespace addinrt {

// One 679-byte entry of the host's data-file table.
class DataFileEntryView : public MemoryView {
 public:
  using MemoryView::MemoryView;
  static constexpr int kSize = 679;
  static constexpr int kPath = 0, kXColumn = 80, kYColumn = 82, kXAxis = 84, kYAxis = 86, kPlotType = 88, kWord90 = 90,
                       kWord92 = 92, kWord94 = 94, kWord96 = 96, kWord98 = 98, kStepLines = 100, kWord102 = 102,
                       kWord104 = 104, kLong106 = 106, kSkipLines = 110, kFinalLine = 114, kLegend = 118,
                       kByte148 = 148, kWord149 = 149, kReal151 = 151, kReal159 = 159, kXExpression = 167,
                       kYExpression = 423;
  // xColumn and yColumn: 0 the line number, 1 .. kMaxColumn a field of the
  // line (as many as the data-file reader splits).
  static constexpr int kMaxColumn = util::DataColumns::kMax;
  // plotType: 0 .. kPlotKinds - 1, the host's plot kinds (CALC's list).
  static constexpr int kPlotKinds = 36;

  std::string path() const { return Text(kPath, 79); }
  void set_path(std::string_view s) const { SetText(kPath, 79, s); }
  int16_t xColumn() const { return I16(kXColumn); }
  void set_xColumn(int16_t v) const { SetI16(kXColumn, v); }
  int16_t yColumn() const { return I16(kYColumn); }
  void set_yColumn(int16_t v) const { SetI16(kYColumn, v); }
  int16_t xAxis() const { return I16(kXAxis); }
  void set_xAxis(int16_t v) const { SetI16(kXAxis, v); }
  int16_t yAxis() const { return I16(kYAxis); }
  void set_yAxis(int16_t v) const { SetI16(kYAxis, v); }
  int16_t plotType() const { return I16(kPlotType); }
  void set_plotType(int16_t v) const { SetI16(kPlotType, v); }
  int16_t entryStepLines() const { return I16(kStepLines); }
  void set_entryStepLines(int16_t v) const { SetI16(kStepLines, v); }
  int32_t entrySkipLines() const { return I32(kSkipLines); }
  void set_entrySkipLines(int32_t v) const { SetI32(kSkipLines, v); }
  int32_t entryFinalLine() const { return I32(kFinalLine); }
  void set_entryFinalLine(int32_t v) const { SetI32(kFinalLine, v); }
  std::string legend() const { return Text(kLegend, 29); }
  void set_legend(std::string_view s) const { SetText(kLegend, 29, s); }
  std::string xExpression() const { return Text(kXExpression, 255); }
  void set_xExpression(std::string_view s) const { SetText(kXExpression, 255, s); }
  std::string yExpression() const { return Text(kYExpression, 255); }
  void set_yExpression(std::string_view s) const { SetText(kYExpression, 255, s); }
  // The words and reals known only by their offset: I16(kWord90) etc.
};

// The host's data-file table: a count, then 22 entries (0 the template,
// 1..20 the plotted files, 21 an extra entry that version 5.0 files fill).
class DataFileTableView : public MemoryView {
 public:
  using MemoryView::MemoryView;
  static constexpr int kEntries = 22;
  static constexpr int kMaxFiles = 20;
  int16_t count() const { return I16(0); }
  void set_count(int16_t v) const { SetI16(0, v); }
  DataFileEntryView entry(int k) const { return DataFileEntryView(memory(), At(2 + DataFileEntryView::kSize * k)); }
};

}  // namespace addinrt

#endif  // ADDINRT_DATA_FILE_TABLE_H_
