#include "host/param_layout.h"

#include <algorithm>
#include <array>
#include <bit>

#include "addinrt/axis_table.h"
#include "addinrt/data_file_table.h"
#include "addinrt/file_names.h"
#include "addinrt/fit_result.h"
#include "addinrt/legend_string_table.h"
#include "param_format/line_orders.h"
#include "util/escape_text.h"
#include "util/utf8.h"

namespace host {
namespace {

namespace settings = addinrt::settings;
using E = addinrt::DataFileEntryView;

LayoutItem Word(TableId t, int record, int off) { return {ItemKind::kWord, t, record, off}; }
LayoutItem Byte(TableId t, int record, int off) { return {ItemKind::kByte, t, record, off}; }
LayoutItem Long(TableId t, int record, int off) { return {ItemKind::kLong, t, record, off}; }
LayoutItem Real(TableId t, int record, int off) { return {ItemKind::kReal, t, record, off}; }
LayoutItem Text(TableId t, int record, int off, int w) { return {ItemKind::kText, t, record, off, w}; }

// `count` words at first, first + 2, ... on one line.
LayoutLine Words(TableId t, int record, int first, int count) {
  LayoutLine line;
  for (int j = 0; j < count; ++j) line.push_back(Word(t, record, first + 2 * j));
  return line;
}

// HostTable8 and HostTable10: the count, then 20 records of a line.
void Table8Like(std::vector<LayoutLine>& out, TableId t) {
  namespace t8 = settings::table8;
  out.push_back({Word(t, -1, 0)});
  for (int k = 1; k <= 20; ++k) {
    out.push_back({Word(t, k, t8::kWord0), Long(t, k, t8::kLong2), Real(t, k, t8::kReal6), Real(t, k, t8::kReal14)});
  }
}

// One data-file record's six lines, for entry k.
std::vector<LayoutLine> DataRecordLines(int k) {
  const TableId t = TableId::kDataEntry;
  LayoutLine columns;
  for (int off : {E::kXColumn, E::kYColumn, E::kXAxis, E::kYAxis, E::kPlotType, E::kWord90, E::kWord92, E::kWord94,
                  E::kWord96, E::kWord98}) {
    columns.push_back(Word(t, k, off));
  }
  return {
      {Text(t, k, E::kPath, 79)},
      columns,
      {Long(t, k, E::kSkipLines), Word(t, k, E::kStepLines), Long(t, k, E::kFinalLine), Word(t, k, E::kWord102),
       Word(t, k, E::kWord104)},
      {Word(t, k, E::kWord149), Real(t, k, E::kReal151), Real(t, k, E::kReal159)},
      {Text(t, k, E::kXExpression, 255)},
      {Text(t, k, E::kYExpression, 255)},
  };
}

std::vector<LayoutLine> SettingsLines() {
  using F = addinrt::FitResultView;
  using A = addinrt::AxisRecordView;
  std::vector<LayoutLine> out;

  const TableId fit = TableId::kFitResult;
  out.push_back({Real(fit, 0, F::kFitReal152)});
  out.push_back({Text(fit, 0, F::kFitText160, 4)});
  for (int k = 0; k < 7; ++k) out.push_back({Real(fit, 0, F::kFitParameters + 8 * k)});
  for (int k = 0; k < F::kFunctionCount; ++k) out.push_back({Text(fit, 0, F::kFitFunctions + 256 * k, 255)});

  const TableId b2 = TableId::kBlock2;
  out.push_back(Words(b2, 0, settings::kBlock2Words, 8));
  LayoutLine texts4, textsA, textsB;
  for (int j = 0; j < 4; ++j) texts4.push_back(Text(b2, 0, settings::Block2Text4(j), 4));
  for (int j = 0; j < 7; ++j) textsA.push_back(Text(b2, 0, settings::Block2TextA(j), 20));
  for (int j = 0; j < 7; ++j) textsB.push_back(Text(b2, 0, settings::Block2TextB(j), 20));
  out.push_back(texts4);
  out.push_back(textsA);
  out.push_back(textsB);
  out.push_back({Text(b2, 0, settings::kBlock2Text331, 255)});
  out.push_back({Text(b2, 0, settings::kBlock2Text587, 255)});

  Table8Like(out, TableId::kTable8);
  const TableId t9 = TableId::kTable9;
  out.push_back({Word(t9, -1, 0)});
  for (int k = 1; k <= 20; ++k) {
    LayoutLine line{Word(t9, k, settings::table9::kWord0)};
    for (int off : param_format::kTable9RealOrder) line.push_back(Real(t9, k, off));
    out.push_back(line);
  }
  Table8Like(out, TableId::kTable10);

  const TableId t12 = TableId::kTable12;
  for (int k = 0; k < 6; ++k) {
    out.push_back({Text(t12, k, settings::table12::kText4, 255)});
    out.push_back({Word(t12, k, settings::table12::kWord0), Word(t12, k, settings::table12::kWord2)});
  }

  using L = addinrt::LegendStringView;
  const TableId ls = TableId::kLegendStrings;
  for (int k = 1; k <= 20; ++k) {
    out.push_back({Text(ls, k, L::kText, 255)});
    out.push_back({Word(ls, k, L::kWord0), Word(ls, k, L::kWord2), Word(ls, k, L::kWord4)});
  }

  const TableId t14 = TableId::kTable14;
  for (int k = 1; k <= 20; ++k) {
    LayoutLine line;
    for (int j : param_format::kTable14WordOrder) line.push_back(Word(t14, k, settings::table14::Word(j)));
    line.push_back(Byte(t14, k, settings::table14::kByte16));
    out.push_back(line);
  }

  const TableId t15 = TableId::kTable15;
  for (int k = 1; k <= 20; ++k) {
    for (int j = 0; j < 10; ++j) {
      out.push_back({Word(t15, k, settings::table15::Word(j)), Word(t15, k, settings::table15::Word(10 + j))});
    }
    out.push_back(Words(t15, k, settings::table15::Word(20), 7));
  }

  const TableId ax = TableId::kAxes;
  for (int k = 0; k < addinrt::AxisTableView::kRecords; ++k) {
    out.push_back({Real(ax, k, A::kReal0), Real(ax, k, A::kReal8), Real(ax, k, A::kReal16), Byte(ax, k, A::kByte24),
                   Byte(ax, k, A::kByte25), Byte(ax, k, A::kByte26)});
    out.push_back({Word(ax, k, A::kLog)});
    LayoutLine texts;
    for (int j = 0; j < 12; ++j) texts.push_back(Text(ax, k, A::TextOffset(j), 4));
    out.push_back(texts);
    out.push_back(Words(ax, k, A::kValues89, 7));
    for (int first : {A::kValues103, A::kValues113, A::kValues123}) out.push_back(Words(ax, k, first, 5));
    out.push_back(Words(ax, k, A::kValues133, 3));
  }

  const TableId t11 = TableId::kTable11;
  for (int k = 0; k < 10; ++k) {
    out.push_back({Text(t11, k, settings::table11::kText0, 79)});
    out.push_back({Word(t11, k, settings::table11::kWord80), Word(t11, k, settings::table11::kWord82),
                   Word(t11, k, settings::table11::kWord84)});
  }
  return out;
}

}  // namespace

const std::vector<LayoutLine>& FileLines(int dataFiles) {
  // Made once for every count: each save and each comparison walks them.
  static const std::array<std::vector<LayoutLine>, addinrt::DataFileTableView::kMaxFiles + 1> kLines = [] {
    std::array<std::vector<LayoutLine>, addinrt::DataFileTableView::kMaxFiles + 1> all;
    for (int n = 0; n <= addinrt::DataFileTableView::kMaxFiles; ++n) {
      for (int k = 1; k <= n; ++k) {
        for (LayoutLine& line : DataRecordLines(k)) all[n].push_back(std::move(line));
      }
      for (LayoutLine& line : SettingsLines()) all[n].push_back(std::move(line));
    }
    return all;
  }();
  return kLines[static_cast<size_t>(std::clamp(dataFiles, 0, addinrt::DataFileTableView::kMaxFiles))];
}

addinrt::MemoryView ItemRecord(const param_format::HostTables& h, TableId table, int k) {
  switch (table) {
    case TableId::kDataEntry: return h.dataFiles.entry(k);
    case TableId::kFitResult: return h.fit;
    case TableId::kBlock2: return h.block2;
    case TableId::kTable8: return k < 0 ? h.table8 : h.Table8Record(k);
    case TableId::kTable9: return k < 0 ? h.table9 : h.Table9Record(k);
    case TableId::kTable10: return k < 0 ? h.table10 : h.Table10Record(k);
    case TableId::kTable11: return h.Table11Record(k);
    case TableId::kTable12: return h.Table12Record(k);
    case TableId::kLegendStrings: return h.legends.entry(k);
    case TableId::kTable14: return h.Table14Record(k);
    case TableId::kTable15: return h.Table15Record(k);
    case TableId::kAxes: return h.axes.record(k);
  }
  return h.block2;
}

std::string ItemName(const LayoutItem& item) {
  static constexpr const char* kNames[] = {"dataFileTable.entries",
                                           "fitResult",
                                           "hostBlock2",
                                           "hostTable8",
                                           "hostTable9",
                                           "hostTable10",
                                           "hostTable11",
                                           "hostTable12",
                                           "legendStringTable.entries",
                                           "hostTable14",
                                           "hostTable15",
                                           "axisTable"};
  std::string name = kNames[static_cast<int>(item.table)];
  const bool single = item.table == TableId::kFitResult || item.table == TableId::kBlock2;
  if (!single && item.record >= 0) name += "[" + std::to_string(item.record) + "]";
  return name + "+" + std::to_string(item.offset);
}

util::Status SameCarriedFields(const param_format::HostTables& saved, const param_format::HostTables& loaded, bool dpm,
                               std::string_view workDirectory) {
  const int count = std::clamp<int>(saved.dataFiles.count(), 0, addinrt::DataFileTableView::kMaxFiles);
  if (loaded.dataFiles.count() != count) {
    return util::Status::Error("dataFileTable.count: " + std::to_string(count) + " saved, " +
                               std::to_string(loaded.dataFiles.count()) + " loaded");
  }
  auto differs = [](const LayoutItem& item, const std::string& was, const std::string& is) {
    return util::Status::Error(ItemName(item) + ": " + util::SpelledForTerminal(was) + " saved, " +
                               util::SpelledForTerminal(is) + " loaded");
  };
  // The texts compared, made once for every field.
  std::string was, is;
  was.reserve(512);
  is.reserve(256);
  for (const LayoutLine& line : FileLines(count)) {
    for (size_t i = 0; i < line.size(); ++i) {
      const LayoutItem& item = line[i];
      const addinrt::MemoryView x = ItemRecord(saved, item.table, item.record);
      const addinrt::MemoryView y = ItemRecord(loaded, item.table, item.record);
      switch (item.kind) {
        case ItemKind::kWord:
          if (x.I16(item.offset) != y.I16(item.offset)) {
            return differs(item, std::to_string(x.I16(item.offset)), std::to_string(y.I16(item.offset)));
          }
          break;
        case ItemKind::kByte:
          if (x.U8(item.offset) != y.U8(item.offset)) {
            return differs(item, std::to_string(x.U8(item.offset)), std::to_string(y.U8(item.offset)));
          }
          break;
        case ItemKind::kLong:
          if (x.I32(item.offset) != y.I32(item.offset)) {
            return differs(item, std::to_string(x.I32(item.offset)), std::to_string(y.I32(item.offset)));
          }
          break;
        case ItemKind::kReal: {
          const uint64_t a = std::bit_cast<uint64_t>(x.Real(item.offset)),
                         b = std::bit_cast<uint64_t>(y.Real(item.offset));
          if (a != b) return differs(item, std::to_string(a) + " (bits)", std::to_string(b) + " (bits)");
          break;
        }
        case ItemKind::kText: {
          was.clear();
          if (dpm && item.table == TableId::kDataEntry && item.offset == E::kPath) {
            was = std::string(workDirectory) + addinrt::NameWithoutDirectory(x.Text(item.offset, item.width));
          } else {
            x.AppendText(item.offset, item.width, was);
            for (size_t j = i + 1; j < line.size(); ++j) {
              if (ItemRecord(saved, line[j].table, line[j].record).U8(line[j].offset) != 0) {
                was.resize(static_cast<size_t>(item.width), ' ');
                break;
              }
            }
          }
          is.clear();
          y.AppendText(item.offset, item.width, is);
          if (was != is) return differs(item, was, is);
          break;
        }
      }
    }
  }
  return {};
}

}  // namespace host
