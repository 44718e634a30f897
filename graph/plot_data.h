#ifndef GRAPH_PLOT_DATA_H_
#define GRAPH_PLOT_DATA_H_

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "addinrt/data_file_table.h"
#include "graph/data_source.h"
#include "util/status.h"

namespace pc98 {
class DosFiles;
}

namespace graph {

// How the host reads one data file: the entry's columns, lines and
// expressions. Column 0 is the data line's running number (%00).
struct PlotRequest {
  int16_t xColumn = 1;
  int16_t yColumn = 2;
  int32_t skipLines = 0;
  int16_t stepLines = 1;
  int32_t finalLine = -1;   // lines after the head; -1: no limit
  std::string xExpression;  // "" takes the X column as it stands
  std::string yExpression;  // "" takes the Y column; X in it is the point's X
};

PlotRequest RequestOf(const addinrt::DataFileEntryView& entry);

// One point per data line; a point whose X or Y cannot be computed is a
// gap (`valid` false) that breaks the line drawn through the points.
struct PlotPoint {
  double x = 0, y = 0;
  bool valid = false;
};

// What a reading found besides its points.
struct ReadCounts {
  int64_t points = 0;           // with an X and a Y
  int64_t linesNotNumbers = 0;  // data lines that are gaps: a column not a number
  int64_t firstNotNumbers = 0;  // the first of them, as a line of the file
  // That first one is the line right after the head and holds words, as
  // a line of column names does: skipping this many lines passes over it.
  int32_t namesSkip = 0;
};

// "3 lines not numbers (first: line 11)" and then `many`, or "1 line not
// numbers (line 11)" and `one`; "" when there are none. A line of column
// names says so and how to pass over it.
std::string NotNumbersNote(const ReadCounts& counts, std::string_view one, std::string_view many);

struct PlotData {
  std::vector<PlotPoint> points;
  // Why reading stopped early (a bad expression, a line of numbers short
  // of a column); the points before it stay.
  util::Status stopped;
  ReadCounts counts;
};

// Reads the bytes of a data file with the column reader's rules: head
// lines passed over, data lines with a step, comment lines giving no
// point, fields split at blanks, quotes, parentheses and commas, numbers
// with "D" exponents and bare points allowed. Unlike the add-in's reader
// there is no limit on the number of points, values keep full double
// precision, and what a plotting program's user expects of a data file
// holds: a UTF-8 byte order mark is passed over, a line whose columns are
// not numbers (text, NaN) is a gap and counted, and a blank line (or a run
// of them) breaks the line drawn through the points. Every point is kept:
// for small files and tests; the graph and the fit stream instead.
PlotData ReadPlotData(std::string_view bytes, const PlotRequest& request);

// Takes the points of a file in their order, a batch at a time.
class PointSink {
 public:
  virtual ~PointSink() = default;
  virtual void Take(std::span<const PlotPoint> points) = 0;
  // The same with where each point's line starts in the file, for a sink
  // that may read some of them again (LinesReadAgain); called instead of
  // Take when the reading is asked for them (ReadControl::lineStarts).
  virtual void TakeFrom(std::span<const PlotPoint> points, std::span<const uint64_t> lineStarts) {
    (void)lineStarts;
    Take(points);
  }
};

class Progress;

struct ReadControl {
  Progress* progress = nullptr;             // told the share of the bytes read
  double progressFrom = 0, progressTo = 1;  // the part of the whole job this read is
  int threads = 0;                          // 0: as many as pay off
  // A gap point for each line that is not numbers and each run of blank
  // lines, so a line drawn through the points breaks there; a fit wants
  // only the points.
  bool breaks = true;
  // Each thread's read buffer (0: DataCursor's), and the one-scan path
  // for the common line (false: every line by the rules' own path): for
  // tests that hold the two against each other.
  size_t bufferBytes = 0;
  bool oneScan = true;
  // The sinks take their points with their lines' starts (TakeFrom).
  bool lineStarts = false;
};

struct StreamOutcome {
  // One sink per part of the file, in the file's order; together they
  // took every point before the stop.
  std::vector<std::unique_ptr<PointSink>> parts;
  util::Status stopped;  // as PlotData's
  // The file could not be read to its end (it changed, the disk failed):
  // what the sinks took does not stand for it.
  util::Status failed;
  ReadCounts counts;
  bool cancelled = false;  // the progress asked to stop; the parts are incomplete
};

// The same reading without holding the points: each part of the file
// goes to a sink of its own from `makeSink`. A large file whose lines need
// no running number or count is read in parts on several threads (as
// many as util::AllowedCpus allows), each through a buffer of its own; the
// sinks are then merged in order by the caller.
StreamOutcome StreamPlotData(const DataSource& source, const PlotRequest& request,
                             const std::function<std::unique_ptr<PointSink>()>& makeSink,
                             const ReadControl& control = {});
StreamOutcome StreamPlotData(std::string_view bytes, const PlotRequest& request,
                             const std::function<std::unique_ptr<PointSink>()>& makeSink,
                             const ReadControl& control = {});
// The same for sinks that share a budget: `makeSink` is told how many
// parts the file is read in.
using PartSinkMaker = std::function<std::unique_ptr<PointSink>(size_t parts)>;
StreamOutcome StreamPlotData(const DataSource& source, const PlotRequest& request, const PartSinkMaker& makeSink,
                             const ReadControl& control = {});

// The threads a reading takes at most: `asked`, or for 0 as many as the
// process may use (util::AllowedCpus), up to 16.
int ReadingThreads(int asked);

// Whether a range of the data lines read again gives the points it gave
// the first time: every point is its own line's (no %00, no column 0).
bool PointsReadAgain(const PlotRequest& request);

struct ReadingPlan;

// Ranges of a file's data lines read again for such a request, as the
// first reading read them; the request's expressions are taken once.
class LinesReadAgain {
 public:
  static util::Result<LinesReadAgain> For(const DataSource& source, const PlotRequest& request);
  // The lines from `from` (where a point's line starts, as TakeFrom was
  // told) up to `to` (a later line's start, or the file's size): at most
  // `count` points, into `sink`. The head, the final line and the progress
  // are the first reading's business. Safe from several threads at once;
  // fails where the file cannot be read.
  util::Status Read(uint64_t from, uint64_t to, int64_t count, PointSink& sink) const;

 private:
  LinesReadAgain(const DataSource& source, const PlotRequest& request, std::shared_ptr<const ReadingPlan> plan)
      : source_(&source), request_(request), plan_(std::move(plan)) {}
  const DataSource* source_;
  PlotRequest request_;
  std::shared_ptr<const ReadingPlan> plan_;
};

// The host path of a DOS path through the drive mapping; nullopt when
// there is none.
std::optional<std::filesystem::path> HostPathOf(const pc98::DosFiles& files, std::string_view dosPath);

// The data file at a DOS path, opened for reading; a failure says why
// ("cannot be read: No such file or directory").
util::Result<DataSource> OpenDataFile(const pc98::DosFiles& files, std::string_view dosPath);

}  // namespace graph

#endif  // GRAPH_PLOT_DATA_H_
