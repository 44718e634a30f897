#include "graph/entry_legend.h"

#include <string_view>

#include "util/shift_jis.h"

namespace graph {
namespace {

constexpr std::string_view kCalcMark = "%CALC.ADI";

struct Named {
  const char* japanese;  // UTF-8, as FFT writes it
  const char* english;
};
constexpr Named kFftPlots[] = {
    {"実数部", "real part"},
    {"虚数部", "imaginary part"},
    {"絶対値", "absolute value"},
};

}  // namespace

std::string EntryLegend(const addinrt::DataFileEntryView& entry) {
  const std::string legend = entry.legend();
  if (legend == kCalcMark) {
    const std::string y = entry.yExpression();
    return y.empty() ? "CALC" : "CALC: Y=" + y;
  }
  for (const Named& n : kFftPlots) {
    if (legend == util::Utf8ToCp932(n.japanese)) return legend + " " + n.english;
  }
  return legend;
}

}  // namespace graph
