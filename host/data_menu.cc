#include "host/data_menu.h"

#include "addinrt/item_list.h"
#include "addinrt/sjis_text.h"
#include "calc/plot_kinds.h"
#include "graph/expression.h"
#include "host/data_file_edits.h"
#include "host/host_screen.h"
#include "host/menu_parts.h"
#include "pc98/sjis.h"
#include "util/shift_jis.h"

namespace host {
namespace {

using addinrt::DataFileEntryView;
using util::Utf8ToCp932;

enum Item {
  kPath = 0,
  kXColumn,
  kYColumn,
  kXExpression,
  kYExpression,
  kLegend,
  kPlotKind,
  kSkip,
  kStep,
  kFinal,
  kXAxis,
  kYAxis,
  kMoveUp,
  kMoveDown,
  kDone,
  kItems
};

constexpr int kColumn = 6, kRow = 3, kItemWidth = 60;
constexpr int kFieldColumn = 22, kTextWidth = 50;
constexpr int kLegendBytes = 29;

const char* const kHelp[kItems] = {
    "Path: the data file (a mask such as *.DAT opens the file selector)",
    "X column: the column of X (0: the line number, 1-99: a column)",
    "Y column: the column of Y (0: the line number, 1-99: a column)",
    "X expression: X computed from %00 (line number), %01.. (columns); empty: the X column as it is",
    "Y expression: Y computed from %00 (line number), %01.. (columns), X; empty: the Y column",
    "Legend: the file's name in the graph's legend, up to 29 bytes",
    "Plot kind: how the points are drawn (the 36 kinds of CALC's list)",
    "Skip lines: how many lines at the start are passed over",
    "Step lines: every how many lines one is read (1: every line)",
    "Final line: the last line read (-1: to the end of the file)",
    "X axis: X (the bottom axis) or U (the top one)",
    "Y axis: Y (the left axis) or R (the right one)",
    "Move up: the entry changes places with the one above",
    "Move down: the entry changes places with the one below",
    "Done: close the dialog",
};

std::string Label(std::string_view name, const std::string& sjisValue) {
  return FitText(Utf8ToCp932(name) + sjisValue, kItemWidth);
}

std::vector<PullDownItem> Items(const DataFileEntryView& e, int entry) {
  auto text = [](const std::string& s) { return s.empty() ? Utf8ToCp932("(none)") : s; };
  std::string kind = calc::PlotKindName(e.plotType());
  while (!kind.empty() && kind.back() == ' ') kind.pop_back();
  const std::string labels[kItems] = {
      Label("Path         : ", e.path()),
      Label("X column     : ", std::to_string(e.xColumn())),
      Label("Y column     : ", std::to_string(e.yColumn())),
      Label("X expression : ", text(e.xExpression())),
      Label("Y expression : ", text(e.yExpression())),
      Label("Legend       : ", e.legend()),
      Label("Plot kind    : ", std::to_string(e.plotType()) + " " + kind),
      Label("Skip lines   : ", std::to_string(e.entrySkipLines())),
      Label("Step lines   : ", std::to_string(e.entryStepLines())),
      Label("Final line   : ", std::to_string(e.entryFinalLine())),
      Label("X axis       : ", e.xAxis() == 1 ? "U (top)" : "X (bottom)"),
      Label("Y axis       : ", e.yAxis() == 1 ? "R (right)" : "Y (left)"),
      Label("Move up", ""),
      Label("Move down", ""),
      Label("Done  (entry " + std::to_string(entry) + ")", ""),
  };
  std::vector<PullDownItem> items;
  for (int i = 0; i < kItems; ++i) items.push_back({labels[i], kHelp[i]});
  return items;
}

// An expression is taken once the parser takes it; an error names its
// place and the editor opens again on the text as typed.
void EditExpression(MenuContext& ctx, const DataFileEntryView& e, int row, bool x) {
  std::string text = x ? e.xExpression() : e.yExpression();
  for (;;) {
    std::optional<std::string> typed =
        EditText(ctx, kFieldColumn, row, kTextWidth, text, x ? "X EXPRESSION" : "Y EXPRESSION");
    if (!typed) return;
    text = *typed;
    util::Result<graph::Expression> parsed = graph::Expression::Parse(text);
    if (text.empty() || parsed.ok()) break;
    ShowError(ctx, "Error: " + pc98::SjisToUtf8(parsed.status().message()));
  }
  if (x)
    e.set_xExpression(text);
  else
    e.set_yExpression(text);
}

void ChoosePlotKind(MenuContext& ctx, const DataFileEntryView& e, int row) {
  addinrt::ItemList names(calc::kPlotKindNameWidth, DataFileEntryView::kPlotKinds);
  for (int i = 0; i < DataFileEntryView::kPlotKinds; ++i) names.Set(i, calc::PlotKindNames()[static_cast<size_t>(i)]);
  ctx.rt().windows().UseHostColors(addinrt::color_offset::kSettingB);
  ctx.rt().lists().SetListOptions(0, 0, 0, 1);
  const int first = std::clamp<int>(e.plotType(), 0, DataFileEntryView::kPlotKinds - 1);
  const int r = ctx.rt().lists().MenuSelect(kFieldColumn, row, 1, 10, calc::kPlotKindNameWidth, first,
                                            DataFileEntryView::kPlotKinds, names, "", "");
  if (r >= 0) e.set_plotType(static_cast<int16_t>(r));
}

}  // namespace

MenuEnd RunDataDialog(MenuContext& ctx) {
  if (ctx.ChosenEntry() == 0) {
    ctx.SetStatus(Utf8ToCp932("Data: no data file; File opens one"));
    return MenuEnd::kClosed;
  }
  Dialog dialog(ctx, kColumn, kRow, kItemWidth, kItems, " Data file ");
  for (;;) {
    const int entry = ctx.ChosenEntry();
    const DataFileEntryView e = ctx.segment().dataFileTable().entry(entry);
    const int r = dialog.Run(Items(e, entry));
    const int row = r >= 0 ? dialog.FieldRow(r) : 0;
    switch (r) {
      case kPath: {
        std::string text = e.path();
        const HintRow hint(ctx, Focus::kTyping);
        ctx.rt().windows().UseHostColors(addinrt::color_offset::kInput);
        const std::string path = ctx.rt().fileSelector().AskFileName(kFieldColumn, row, kTextWidth, text, ".DAT");
        if (!path.empty() && ctx.rt().reports().CheckFileExists(path, true)) e.set_path(path);
        break;
      }
      case kXColumn:
      case kYColumn: {
        const bool x = r == kXColumn;
        if (auto v = EditNumber(ctx, kFieldColumn, row, x ? "X COLUMN" : "Y COLUMN", x ? e.xColumn() : e.yColumn(), 0,
                                DataFileEntryView::kMaxColumn)) {
          if (x)
            e.set_xColumn(static_cast<int16_t>(*v));
          else
            e.set_yColumn(static_cast<int16_t>(*v));
        }
        break;
      }
      case kXExpression: EditExpression(ctx, e, row, true); break;
      case kYExpression: EditExpression(ctx, e, row, false); break;
      case kLegend:
        if (auto t = EditText(ctx, kFieldColumn, row, kLegendBytes + 1, e.legend(), "LEGEND")) {
          e.set_legend(CutLegend(*t));
        }
        break;
      case kPlotKind: ChoosePlotKind(ctx, e, row); break;
      case kSkip:
        if (auto v = EditNumber(ctx, kFieldColumn, row, "SKIP LINES", e.entrySkipLines(), 0, INT32_MAX)) {
          e.set_entrySkipLines(*v);
        }
        break;
      case kStep:
        if (auto v = EditNumber(ctx, kFieldColumn, row, "STEP LINES", e.entryStepLines(), 1, INT16_MAX)) {
          e.set_entryStepLines(static_cast<int16_t>(*v));
        }
        break;
      case kFinal:
        if (auto v = EditNumber(ctx, kFieldColumn, row, "FINAL LINE", e.entryFinalLine(), -1, INT32_MAX)) {
          e.set_entryFinalLine(*v);
        }
        break;
      case kXAxis: e.set_xAxis(e.xAxis() == 1 ? 0 : 1); break;
      case kYAxis: e.set_yAxis(e.yAxis() == 1 ? 0 : 1); break;
      case kMoveUp:
      case kMoveDown: {
        const int by = r == kMoveUp ? -1 : 1;
        if (MoveDataFile(ctx.segment(), entry, by).ok()) ctx.Select(ctx.selected() + by);
        break;
      }
      default:  // Done, or the close-window key
        ctx.SetStatus(Utf8ToCp932("Data: entry " + std::to_string(entry) + " ") + e.path());
        return MenuEnd::kDone;
    }
  }
}

}  // namespace host
