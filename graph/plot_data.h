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

struct PlotData {
  std::vector<PlotPoint> points;
  // Why reading stopped early (a bad expression, a line short of a column,
  // a column that is not a number); the points before it stay.
  util::Status stopped;
};

// Reads the bytes of a data file as the column reader does: head lines
// passed over, data lines with a step, comment and blank lines giving no
// point, fields split at blanks, quotes, parentheses and commas, numbers
// with "D" exponents and bare points allowed. Unlike the add-in's reader
// there is no limit on the number of points, and values keep full double
// precision. Every point is kept: for small files and tests; the graph and
// the fit stream instead.
PlotData ReadPlotData(std::string_view bytes, const PlotRequest& request);

// Takes the points of a file in their order, a batch at a time.
class PointSink {
 public:
  virtual ~PointSink() = default;
  virtual void Take(std::span<const PlotPoint> points) = 0;
};

class Progress;

struct ReadControl {
  Progress* progress = nullptr;             // told the share of the bytes read
  double progressFrom = 0, progressTo = 1;  // the part of the whole job this read is
  int threads = 0;                          // 0: as many as pay off
  // Called with byte ranges the reader is done with (a mapping lets go).
  std::function<void(size_t from, size_t to)> release;
};

struct StreamOutcome {
  // One sink per part of the file, in the file's order; together they
  // took every point before the stop.
  std::vector<std::unique_ptr<PointSink>> parts;
  util::Status stopped;  // as PlotData's
  bool cancelled = false;  // the progress asked to stop; the parts are incomplete
};

// The same reading without holding the points: each part of the file
// goes to a sink of its own from `makeSink`. A large file whose lines need
// no running number or count is read in parts on several threads; the
// sinks are then merged in order by the caller.
StreamOutcome StreamPlotData(std::string_view bytes, const PlotRequest& request,
                             const std::function<std::unique_ptr<PointSink>()>& makeSink,
                             const ReadControl& control = {});

// The host path of a DOS path through the drive mapping; nullopt when
// there is none.
std::optional<std::filesystem::path> HostPathOf(const pc98::DosFiles& files, std::string_view dosPath);

}  // namespace graph

#endif  // GRAPH_PLOT_DATA_H_
