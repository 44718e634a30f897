#ifndef GRAPH_ENTRY_LEGEND_H_
#define GRAPH_ENTRY_LEGEND_H_

#include <string>

#include "addinrt/data_file_table.h"

namespace graph {

// The text a data-file entry's plot is named by in the graph (Shift-JIS):
// its legend, except for what the add-ins put there for the host. CALC's
// mark "%CALC.ADI" stands for the function it registered, shown as
// "CALC: Y=<Y expression>"; FFT's three plots, named in Japanese (実数部,
// 虚数部, 絶対値), get the English beside it. "" when the entry has none
// (the graph then names the file).
std::string EntryLegend(const addinrt::DataFileEntryView& entry);

}  // namespace graph

#endif  // GRAPH_ENTRY_LEGEND_H_
