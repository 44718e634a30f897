#ifndef CALC_PLOT_KINDS_H_
#define CALC_PLOT_KINDS_H_

#include <array>
#include <string>

#include "addinrt/data_file_table.h"

namespace calc {

constexpr int kPlotKindNameWidth = 14;

// The host's plot kinds as CALC offers them: a name of 14 Shift-JIS bytes
// for each, index = the entry's plotType.
const std::array<std::string, addinrt::DataFileEntryView::kPlotKinds>& PlotKindNames();

// The name of a plot kind; indices outside the table take the nearest end.
const std::string& PlotKindName(int kind);

}  // namespace calc

#endif  // CALC_PLOT_KINDS_H_
