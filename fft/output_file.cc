#include "fft/output_file.h"

#include "addinrt/code_places.h"
#include "addinrt/runtime.h"
#include "pc98/machine.h"
#include "pc98/text_file.h"
#include "util/shift_jis.h"

namespace fft {

namespace {

constexpr int kFileDigits = 23;
constexpr int kEntriesAdded = 3;
// The count up to which three more entries still fit.
constexpr int kLastCountWithRoom = addinrt::DataFileTableView::kMaxFiles - kEntriesAdded;

struct EntryKind {
  int16_t yColumn;
  std::string_view legend;       // UTF-8
  std::string_view yExpression;  // "" keeps the template's
};
constexpr EntryKind kEntryKinds[kEntriesAdded] = {
    {1, "実数部", ""},
    {2, "虚数部", ""},
    {1, "絶対値", "SQRT(%01^2+%02^2)"},
};

}  // namespace

std::string HeadLine(std::string_view inputPath) { return "Creator:FFT.ADI Origin:" + std::string(inputPath); }

std::string DataLine(double re, double im) {
  return "(" + addinrt::SciText(re, kFileDigits) + ", " + addinrt::SciText(im, kFileDigits) + ")";
}

std::string XExpression(bool rangeGiven, double range, int pointCount, int readCount) {
  if (!rangeGiven) return "%00-1";
  const double length = pointCount * range / readCount;
  return "(%00-1)*" + addinrt::SciText(1.0 / length, kFileDigits);
}

void WriteSpectrum(pc98::Machine& machine, std::string_view outputPath, std::string_view inputPath,
                   const PointArray& realOut, const PointArray& imagOut, int pointCount) {
  pc98::TextFile file(machine, pc98::IoChecking::kStop, addinrt::PlaceOf(machine, addinrt::CodePlace::kFftWriteOutput));
  file.Assign(outputPath);
  file.Rewrite();
  file.WriteLn(HeadLine(inputPath));
  for (int k = 0; k < pointCount; ++k) file.WriteLn(DataLine(realOut[k], imagOut[k]));
  file.Close();
}

bool RegisterSpectrum(const addinrt::DataFileTableView& table, std::string_view outputPath,
                      std::string_view xExpression) {
  const int count = table.count();
  // A count outside the table would put entries over other host data.
  if (count < 0 || count > kLastCountWithRoom) return false;
  const addinrt::DataFileEntryView tmpl = table.entry(0);
  for (int i = 0; i < kEntriesAdded; ++i) {
    const EntryKind& kind = kEntryKinds[i];
    const addinrt::DataFileEntryView e = table.entry(count + 1 + i);
    e.CopyFrom(tmpl, addinrt::DataFileEntryView::kSize);
    e.set_path(outputPath);
    e.set_xColumn(0);
    e.set_yColumn(kind.yColumn);
    e.set_plotType(0);
    e.set_entryStepLines(1);
    e.SetI16(addinrt::DataFileEntryView::kWord102, 0);
    e.SetI16(addinrt::DataFileEntryView::kWord104, 0);
    e.set_entrySkipLines(1);
    e.set_entryFinalLine(-1);
    e.set_legend(util::Utf8ToCp932(kind.legend));
    e.set_xExpression(xExpression);
    if (!kind.yExpression.empty()) e.set_yExpression(kind.yExpression);
  }
  table.set_count(static_cast<int16_t>(count + kEntriesAdded));
  return true;
}

}  // namespace fft
