#ifndef GRAPH_DRAW_COMMANDS_H_
#define GRAPH_DRAW_COMMANDS_H_

#include <ostream>
#include <string>
#include <vector>

#include "state/host_segment.h"
#include "graph/least_squares.h"

namespace pc98 {
class DosFiles;
}

namespace graph {

// "plot [--out FILE.svg] [--text]": the graph of the data-file table as SVG,
// into the file (a host path) or onto the output; --text prints the
// terminal graph instead.
struct PlotCommand {
  std::string outPath;  // "" for the output
  bool text = false;
};

// "fit ENTRY MODEL": least squares over a plotted entry into FitResult.
struct FitCommand {
  int entry = 0;
  FitRequest request;
};

// The points of entry k (1..count) as the graph shows them; "" or why it
// cannot be read in full.
std::string ReadEntryPoints(const state::HostSegment& segment, const pc98::DosFiles& files, int entry,
                            std::vector<double>& x, std::vector<double>& y);

// Fits entry k and, when the fit succeeds, fills FitResult (what the
// host's Fit item does). The outcome's error names the entry.
FitOutcome FitEntry(const state::HostSegment& segment, const pc98::DosFiles& files, int entry,
                    const FitRequest& request);

// The line a successful fit prints: "fit ENTRY MODEL: fitKind K,
// coefficients p0 p1 ..., r R, N points", numbers to `digits` digits.
std::string FitSummary(int entry, const FitRequest& request, const FitOutcome& fit,
                       int digits = 15);

// Run a command inside the host's life: "" or the one-line failure. The
// fit prints its result, the plot with --out its notes, on `out`.
std::string RunPlot(const state::HostSegment& segment, const pc98::DosFiles& files,
                    const PlotCommand& command, int columns, int rows, std::ostream& out);
std::string RunFit(const state::HostSegment& segment, const pc98::DosFiles& files,
                   const FitCommand& command, std::ostream& out);

}  // namespace graph

#endif  // GRAPH_DRAW_COMMANDS_H_
