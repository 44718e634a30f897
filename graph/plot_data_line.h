#ifndef GRAPH_PLOT_DATA_LINE_H_
#define GRAPH_PLOT_DATA_LINE_H_

#include <string>
#include <string_view>

#include "util/data_file_lines.h"

namespace graph {

// What one data line gives the host's reader. The add-ins' column reader
// stops at a line it cannot read; the host draws around it.
enum class LineKind {
  kComment,     // no point
  kBlank,       // no point, and the line drawn through the points breaks here
  kNumbers,     // every marked column is a number
  kNotNumbers,  // a marked column is not a number (NaN too), or a line short of
                // columns holds text: a gap, counted
  kShort,       // numbers, but fewer columns than marked: the reading stops
};

struct LineReading {
  LineKind kind = LineKind::kComment;
  // For kNotNumbers: its first field that is not a number is a word, as a
  // column's name is (not NaN or Inf).
  bool words = false;
};

// A line as the column reader keeps it (CRs dropped, 1023 bytes), read by
// the rules of util/data_file_lines: values[k - 1] gets column k for each
// marked k when the line holds numbers. util::ReadCommonDataLine is the
// one-scan form of the same reading for the common line.
LineReading ReadDataLine(std::string_view line, const util::DataColumns& columns, double* values, std::string& scratch);

}  // namespace graph

#endif  // GRAPH_PLOT_DATA_LINE_H_
