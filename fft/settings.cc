#include "fft/settings.h"

#include <cstdio>

#include "addinrt/runtime.h"
#include "util/shift_jis.h"

namespace fft {

namespace {

std::string RightAligned(int value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*d", width, value);
  return buf;
}

std::string ColumnText(int column) {
  if (column == 0) return "      Numbering";
  return "      Column " + RightAligned(column, 2);
}

}  // namespace

std::array<std::string, kItemCount> ItemTexts(const Settings& s) {
  std::array<std::string, kItemCount> values = {
      addinrt::NameWithoutDirectory(s.inputFile),
      addinrt::NameWithoutDirectory(s.outputFile),
      ColumnText(s.columns.realColumn),
      ColumnText(s.columns.imagColumn),
      s.rangeGiven ? addinrt::SciText(s.range, 15) : util::Utf8ToCp932("         無指定"),
      RightAligned(s.columns.skipLines, 15),
      RightAligned(s.columns.stepLines, 15),
      RightAligned(s.columns.finalLine, 15),
      std::string(9, ' ') + util::Utf8ToCp932(s.dataKind == DataKind::kComplex ? kComplexText : kRealText),
      "",
      "",
  };
  std::array<std::string, kItemCount> texts;
  for (int i = 0; i < kItemCount; ++i) {
    texts[i] = util::Utf8ToCp932(kItemLabels[i]) + values[i];
    if (texts[i].size() > static_cast<size_t>(kItemWidth)) texts[i].resize(kItemWidth);
  }
  return texts;
}

}  // namespace fft
