#include "fft/fft_dialog.h"

#include <cmath>

#include "addinrt/data_file_table.h"
#include "addinrt/item_list.h"
#include "addinrt/number_text.h"
#include "fft/column_reader.h"
#include "fft/output_file.h"
#include "pc98/dos_files.h"
#include "pc98/dos_path.h"
#include "util/shift_jis.h"

namespace fft {

namespace {

// Where the dialog sits on the screen.
constexpr int kMenuColumn = 17, kMenuRow = 5;
constexpr int kFieldColumn = 36, kFirstFieldRow = 7;
constexpr int kFileFieldWidth = 30, kFieldWidth = 25;
constexpr int kSelectorColumns = 3, kSelectorRows = 10;
constexpr int kVerifyRow = 16;

constexpr std::string_view kColumnPrompt = "(0:Numbering 1-99:Column)";
constexpr std::string_view kRangePrompt = "[x1,x2) での x2-x1";
constexpr std::string_view kOverwriteQuestion = "Over Write OK? (Y/N)";

int FieldRow(int item) { return kFirstFieldRow + item; }

// At most a path's length, without leaving half a kanji at the end.
std::string Cut(const std::string& s) {
  return std::string(util::CutWhole(s, pc98::kMaxPath, util::LeadBytes::kConsole));
}

}  // namespace

int FftDialog::Run(const std::vector<std::string>& args) {
  if (!rt_.StartAddIn(args, addinrt::AddInStart().Colors(addinrt::color_offset::kSettingA).Lists({1, 0, 0, 1}))) {
    return 0;
  }
  settings_ = Settings{};
  settings_.outputFile = Cut(rt_.link().hostInfo().workDirectory() + std::string(kOutputName));

  rt_.lists().MenuOpen(kMenuColumn, kMenuRow, 1, kItemCount, kItemWidth, kExecuteItem, kItemCount);
  for (;;) {
    addinrt::ItemList items(kItemWidth, kItemCount);
    const std::array<std::string, kItemCount> texts = ItemTexts(settings_);
    for (int i = 0; i < kItemCount; ++i) items.Set(i, texts[i]);
    const int r = rt_.lists().MenuRun(items, "", "");
    if (r < 0) continue;
    if (r == kQuitItem) break;
    if (r == kExecuteItem) {
      if (Execute()) break;
      continue;
    }
    Act(r);
  }
  rt_.lists().MenuClose();
  return 0;
}

void FftDialog::Act(int item) {
  rt_.windows().UseHostColors(addinrt::color_offset::kInput);
  ColumnRequest& c = settings_.columns;
  switch (item) {
    case kInputFileItem: AskInputFile(); break;
    case kOutputFileItem: AskOutputFile(); break;
    case kRealColumnItem: AskColumn(c.realColumn, FieldRow(item)); break;
    case kImagColumnItem: AskColumn(c.imagColumn, FieldRow(item)); break;
    case kRangeItem: AskRange(); break;
    case kSkipLinesItem: AskLines(c.skipLines, FieldRow(item), "SKIP LINE", 0); break;
    case kStepLinesItem: AskLines(c.stepLines, FieldRow(item), "STEP LINE", 1); break;
    case kFinalLineItem: AskLines(c.finalLine, FieldRow(item), "FINAL LINE", -1); break;
    case kDataKindItem:
      settings_.dataKind = settings_.dataKind == DataKind::kComplex ? DataKind::kReal : DataKind::kComplex;
      break;
    default: break;
  }
}

void FftDialog::AskInputFile() {
  const std::string path = rt_.fileSelector().AskFileName(kFieldColumn, FieldRow(kInputFileItem), kFileFieldWidth,
                                                          settings_.inputMask, "", kSelectorColumns, kSelectorRows);
  settings_.inputMask = Cut(settings_.inputMask);
  if (!path.empty()) settings_.inputFile = Cut(rt_.machine().files().FullPath(path));
}

void FftDialog::AskOutputFile() {
  std::string text = settings_.outputFile;
  const std::string path = rt_.fileSelector().AskFileName(kFieldColumn, FieldRow(kOutputFileItem), kFileFieldWidth,
                                                          text, "", kSelectorColumns, kSelectorRows);
  if (!path.empty()) settings_.outputFile = Cut(rt_.machine().files().FullPath(path));
}

void FftDialog::AskColumn(int16_t& column, int row) {
  int16_t v = rt_.editor().EditInteger(kFieldColumn, row, kColumnPrompt, column);
  if (v < 0) v = 0;
  if (v > addinrt::DataFileEntryView::kMaxColumn) v = addinrt::DataFileEntryView::kMaxColumn;
  column = v;
}

void FftDialog::AskLines(int16_t& lines, int row, std::string_view prompt, int16_t lowest) {
  const int16_t v = rt_.editor().EditInteger(kFieldColumn, row, prompt, lines);
  lines = v < lowest ? lowest : v;
}

void FftDialog::AskRange() {
  std::string text = settings_.rangeGiven ? addinrt::SciText(settings_.range, 15) : "";
  if (rt_.editor().EditLine(kFieldColumn, FieldRow(kRangeItem), kFieldWidth, text, util::Utf8ToCp932(kRangePrompt),
                            "")) {
    double v = 0;
    if (text.empty()) {
      settings_.rangeGiven = false;
    } else if (addinrt::ParseReal(text, v)) {
      settings_.range = v;
      settings_.rangeGiven = true;
    } else {
      settings_.rangeGiven = false;
    }
  }
  settings_.range = std::fabs(settings_.range);
  if (settings_.range == 0) settings_.rangeGiven = false;
}

bool FftDialog::Execute() {
  pc98::DosFiles& files = rt_.machine().files();
  const std::string input = Cut(files.FullPath(settings_.inputFile));
  const std::string output = Cut(files.FullPath(settings_.outputFile));

  pc98::FindState search;
  pc98::FindEntry found;
  if (files.FindFirst(output, pc98::kAttrReadOnly | pc98::kAttrArchive, search, found) == 0) {
    const uint8_t answer = rt_.reports().ConfirmYesNo(kFieldColumn, kVerifyRow, kOverwriteQuestion);
    if (answer != 'Y' && answer != 'y') return false;
  }

  const int readCount = ReadColumnData(rt_, input, settings_.columns, realPart_, imagPart_);
  const PreparedPoints p = PreparePoints(readCount, settings_.dataKind, realPart_, imagPart_);
  if (p.warning == PrepareWarning::kNoData) rt_.reports().ShowError(kNoDataWarning);
  if (p.warning == PrepareWarning::kNotPowerOfTwo) rt_.reports().ShowError(kNotPowerOfTwoWarning);
  if (!p.hasData) return false;

  FftTransform(realPart_, imagPart_, realOut_, imagOut_, p.order, tables_);
  WriteSpectrum(rt_.machine(), output, input, realOut_, imagOut_, p.pointCount);
  const std::string x = XExpression(settings_.rangeGiven, settings_.range, p.pointCount, readCount);
  RegisterSpectrum(rt_.link().dataFileTable(), output, x);
  return true;
}

}  // namespace fft
