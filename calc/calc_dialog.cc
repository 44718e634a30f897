#include "calc/calc_dialog.h"

#include <string>

#include "addinrt/code_places.h"
#include "addinrt/runtime.h"
#include "calc/calc_file.h"
#include "calc/calc_settings.h"
#include "calc/fit_expression.h"
#include "calc/host_update.h"
#include "calc/item_texts.h"
#include "calc/plot_kinds.h"
#include "calc/settings_reader.h"
#include "pc98/dos_files.h"
#include "pc98/machine.h"
#include "util/shift_jis.h"

namespace calc {

namespace {

namespace co = addinrt::color_offset;
using addinrt::CodePlace;

constexpr int kMenuColumn = 17, kMenuRow = 5;
constexpr int kFieldColumn = 30;
constexpr int kPlotListRow = 17, kPlotListRows = 10;
constexpr int kFitEditorRow = 17;
constexpr int kFileFieldWidth = 30, kExpressionFieldWidth = 45;

class CalcDialog {
 public:
  explicit CalcDialog(addinrt::Runtime& rt) : rt_(rt), machine_(rt.machine()) {}

  int Run() {
    SetMenuListOptions();
    rt_.lists().MenuOpen(kMenuColumn, kMenuRow, 1, kItemCount, kItemWidth, kItemDone, kItemCount);
    s_.outputFile = util::CutWhole(rt_.link().hostInfo().workDirectory() + std::string(kDefaultOutputName),
                                   kMaxPathText, util::LeadBytes::kLineEditor);
    ReadCalcSettings(machine_, s_.outputFile, s_, PlaceOf(machine_, CodePlace::kCalcReadBack));

    addinrt::ItemList items(kItemWidth, kItemCount);
    for (;;) {
      const auto texts = BuildItemTexts(s_);
      for (int i = 0; i < kItemCount; ++i) items.Set(i, texts[i]);
      const int r = rt_.lists().MenuRun(items, "", "");
      rt_.windows().UseHostColors(co::kInput);
      switch (r) {
        case kItemFile: ChooseOutputFile(); break;
        case kItemExpression: EditExpression(); break;
        case kItemStart:
          s_.startX = rt_.editor().EditReal(kFieldColumn, FieldRow(r), "STRAT", s_.startX);
          s_.widthX = s_.endX - s_.startX;
          break;
        case kItemEnd:
          s_.endX = rt_.editor().EditReal(kFieldColumn, FieldRow(r), "END", s_.endX);
          s_.widthX = s_.endX - s_.startX;
          break;
        case kItemWidthX:
          s_.widthX = rt_.editor().EditReal(kFieldColumn, FieldRow(r), "WIDTH", s_.widthX);
          s_.endX = s_.startX + s_.widthX;
          break;
        case kItemDivisions:
          s_.divisions = rt_.editor().EditInteger(kFieldColumn, FieldRow(r), "DIVISION", s_.divisions);
          if (s_.divisions < kMinDivisions) s_.divisions = kMinDivisions;
          break;
        case kItemIncludeStart: s_.includeStart = !s_.includeStart; break;
        case kItemIncludeEnd: s_.includeEnd = !s_.includeEnd; break;
        case kItemScaleClear: s_.scaleClear = !s_.scaleClear; break;
        case kItemPlotKind: ChoosePlotKind(); break;
        case kItemFit: EditFitExpression(); break;
        case kItemDrawClear:
          if (Execute(r)) return kExitDrawClear;
          break;
        case kItemDrawKeep:
          if (Execute(r)) return kExitDrawKeep;
          break;
        case kItemDone:
          if (Execute(r)) return kExitNoDraw;
          break;
        case kItemQuit: rt_.lists().MenuClose(); return kExitNoDraw;
        default:  // the cancel key: the menu again
          break;
      }
    }
  }

 private:
  // Each field opens level with its item.
  static int FieldRow(int item) { return item + 7; }

  void SetMenuListOptions() { rt_.lists().SetListOptions(1, 0, 0, 1); }

  void ChooseOutputFile() {
    std::string text = s_.outputFile;
    std::string path = rt_.fileSelector().AskFileName(kFieldColumn, FieldRow(kItemFile), kFileFieldWidth, text, "");
    if (path.empty()) return;
    s_.outputFile = path;
    // An earlier CALC file brings its settings along.
    ReadCalcSettings(machine_, s_.outputFile, s_, PlaceOf(machine_, CodePlace::kCalcReadBack));
  }

  void EditExpression() {
    std::string text = s_.expression;
    if (rt_.editor().EditLine(kFieldColumn, FieldRow(kItemExpression), kExpressionFieldWidth, text, "EXPRESSION", "")) {
      s_.expression = text;
    }
  }

  void ChoosePlotKind() {
    addinrt::ItemList names(kPlotKindNameWidth, addinrt::DataFileEntryView::kPlotKinds);
    for (int i = 0; i < addinrt::DataFileEntryView::kPlotKinds; ++i) names.Set(i, PlotKindNames()[i]);
    rt_.windows().UseHostColors(co::kSettingB);
    rt_.lists().SetListOptions(0, 0, 0, 1);
    const int r = rt_.lists().MenuSelect(kFieldColumn, kPlotListRow, 1, kPlotListRows, kPlotKindNameWidth, s_.plotKind,
                                         addinrt::DataFileEntryView::kPlotKinds, names, "", "");
    if (r >= 0) s_.plotKind = static_cast<int16_t>(r);
    SetMenuListOptions();
  }

  void EditFitExpression() {
    auto built = BuildFitText(ReadFitInput(rt_.link().fitResult()), fitText_);
    if (!built) return;
    fitText_ = *built;
    std::string text = fitText_;
    if (rt_.editor().EditLine(kFieldColumn, kFitEditorRow, kExpressionFieldWidth, text, "EXPRESSION", "")) {
      s_.expression = text;
    }
  }

  bool Confirmed(int item) {
    rt_.windows().UseHostColors(co::kVerifyYesNo);
    addinrt::CharSet allowed = addinrt::CharsOf("YyNn");
    allowed.set(rt_.keys().Key(addinrt::kCloseWindow));
    const uint8_t answer =
        rt_.lists().PromptChoice(kFieldColumn, FieldRow(item), "Over Write OK? (Y/N)", "VERIFY", "", allowed);
    return answer == 'Y' || answer == 'y';
  }

  // Writes the file and updates the host. False: the user kept the old
  // file, and the dialog goes on.
  bool Execute(int item) {
    s_.outputFile = machine_.files().FullPath(s_.outputFile);
    pc98::FindState found;
    pc98::FindEntry entry;
    if (machine_.files().FindFirst(s_.outputFile, pc98::kAttrReadOnly | pc98::kAttrArchive, found, entry) == 0 &&
        !Confirmed(item)) {
      return false;
    }
    WriteCalcFile(machine_, s_.outputFile, s_, PlaceOf(machine_, CodePlace::kCalcWriteOutput));
    RegisterCalcFile(rt_.link().dataFileTable(), s_.outputFile, s_);
    if (s_.scaleClear) ClearAxisScales(rt_.link().axisTable());
    rt_.lists().MenuClose();
    return true;
  }

  addinrt::Runtime& rt_;
  pc98::Machine& machine_;
  CalcSettings s_;
  std::string fitText_;  // kept for the whole run
};

}  // namespace

int RunCalcDialog(addinrt::Runtime& rt) { return CalcDialog(rt).Run(); }

}  // namespace calc
