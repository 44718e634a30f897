#ifndef GRAPH_DRAW_COMMANDS_H_
#define GRAPH_DRAW_COMMANDS_H_

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "graph/fit_curve.h"
#include "graph/least_squares.h"
#include "graph/plot_data.h"
#include "state/host_segment.h"
#include "util/safe_file.h"

namespace pc98 {
class DosFiles;
}

namespace graph {

class Progress;

// "plot [--out FILE.svg|FILE.png] [--text]": the graph of the data-file
// table as SVG (or PNG, by the file's extension), into the file (a host
// path) or as SVG onto the output; --text prints the terminal graph
// instead.
struct PlotCommand {
  std::string outPath;  // "" for the output
  bool text = false;
};

// The picture a file of `plot --out` holds, by its extension in any case
// (.svg, .png); none for another.
enum class PictureFormat { kSvg, kPng };
std::optional<PictureFormat> FormatOf(const std::string& path);

// "fit ENTRY MODEL": least squares over a plotted entry into FitResult.
struct FitCommand {
  int entry = 0;
  FitRequest request;
};

// A fit of a data file's entry, and what its reading left out.
struct EntryFit {
  LeastSquaresFit fit;
  ReadCounts counts;  // the lines that are not numbers, which the fit passes over
};

// Fits entry k (1..count) over its points as the graph shows them,
// streaming the file, and when the fit succeeds fills FitResult (what the
// host's Fit item does). A line that is not numbers is passed over; a
// failure names the entry and the model.
util::Result<EntryFit> FitEntry(const state::HostSegment& segment, const pc98::DosFiles& files, int entry,
                                const FitRequest& request, Progress* progress = nullptr);

// The line a successful fit prints: "fit ENTRY MODEL: fitKind K,
// coefficients p0 p1 ..., r R, N points", numbers to `digits` digits,
// then what was left out.
std::string FitSummary(int entry, const FitRequest& request, const EntryFit& fit, int digits = 15);

// The line a fit adds when its stored doubles cannot hold its curve: how
// far they miss it, and the shift of X (in the entry's X expression) that
// would let them; none when they hold it. `brief` words it for a status
// line of 80 columns.
std::optional<std::string> FitPrecisionWarning(const state::HostSegment& segment, int entry, const FitRequest& request,
                                               const LeastSquaresFit& fit, bool brief = false);
// Whether the picture `command` asks for can be made at all: a file's
// format, and for a PNG the libraries that draw it. Known before any file
// is read; a failure is the plot's line.
util::Status CheckPicture(const PlotCommand& command);

struct PlotScene;
// A graph with no point in it is no picture: ok when a file gave a
// point, else "nothing to draw: " and why each file gave none.
util::Status SomethingToDraw(const PlotScene& scene);

// Run a command inside the host's life; a failure is one line (no data
// file, an output that is neither .svg nor .png, a cancelled read, a
// picture that cannot be written, with the reason). The fit prints its
// result, the plot with --out its notes, on `out`; a long read reports to
// `progress`. `fitted` is the host's last fit, for the curve's X range; a
// fit made here goes to `remember`. The picture is written by the one safe
// writer, with `faults`: an existing file is replaced whole or left as it
// was.
util::Status RunPlot(const state::HostSegment& segment, const pc98::DosFiles& files, const PlotCommand& command,
                     int columns, int rows, std::ostream& out, Progress* progress = nullptr,
                     const FittedEntry* fitted = nullptr, const util::WriteFaults& faults = {});
// The fit prints its summary and, when it has one, the warning, a line each.
util::Status RunFit(const state::HostSegment& segment, const pc98::DosFiles& files, const FitCommand& command,
                    std::ostream& out, Progress* progress = nullptr, FittedEntry* remember = nullptr);

}  // namespace graph

#endif  // GRAPH_DRAW_COMMANDS_H_
