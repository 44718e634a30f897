#ifndef GRAPH_PLOT_SCENE_H_
#define GRAPH_PLOT_SCENE_H_

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "graph/axis_scale.h"
#include "graph/fit_curve.h"
#include "graph/plot_data.h"
#include "graph/plot_kinds.h"
#include "state/host_segment.h"

namespace pc98 {
class DosFiles;
}

namespace graph {

class Progress;

// One plotted data file.
struct PlotSeries {
  int entry = 0;       // its DataFileTable entry, 1..20
  std::string legend;  // UTF-8; the file's name when the entry has no legend
  int16_t plotType = 0;
  int xAxis = 0, yAxis = 1;  // AxisTable records: 0 or 2, 1 or 3
  // What draws the file at the scene's resolution (every point of a small
  // file); an invalid point is a gap.
  std::vector<PlotPoint> points;
  int64_t pointsRead = 0;
  int64_t validPoints = 0;  // of them, points with an X and a Y
  // How often the file was read through (a large one: once where what the
  // first reading keeps draws it, else twice), and the points of the runs
  // read again because they lie across a pixel column's edge.
  int readings = 0;
  int64_t pointsReadAgain = 0;
  std::string note;  // UTF-8: why some or all of its points are missing
  PlotKind kind() const { return PlotKindOf(plotType); }
  bool drawnAsLine() const { return kind().line(); }
};

// The fit result's curve over the X range of the fitted entry (where the
// host knows it) or of the data on the first X axis, inside the X axis.
struct FitCurve {
  std::string label;              // the equation, UTF-8 with its markup
  std::vector<PlotPoint> points;  // on axes 0 and 1
};

// What the graph shows: every entry of the data-file table, the four axes
// (ranges from the data unless their records fix them, log flags), the
// legend strings and the fit.
struct PlotScene {
  std::vector<PlotSeries> series;
  std::array<AxisScale, 4> axes;
  std::array<bool, 4> axisUsed{};          // the primary pair (0, 1) is always drawn
  std::vector<std::string> legendStrings;  // UTF-8 with their markup
  std::optional<FitCurve> fit;
  std::string fitNote;     // why the fit result has no curve, when it has one to draw
  bool cancelled = false;  // the progress asked to stop: the scene is incomplete
  // A file could not be read to its end (it changed while it was read, the
  // disk failed): the scene is incomplete and must not be shown.
  util::Status failed;
};

// Resolution the points are kept for: the pixels of the plot area.
struct SceneOptions {
  int columns = 1024, rows = 512;
  // True: exactly what every point draws at the resolution; false: a
  // large line plot's X in buckets of at most a quarter of a pixel, where
  // that holds (the braille graph's nearest).
  bool exact = true;
  Progress* progress = nullptr;
  int threads = 0;                      // 0: as many as pay off
  const FittedEntry* fitted = nullptr;  // the host's last fit, where it knows one
};

// An axis record's reading: the log flag and what it fixes.
struct AxisSetting {
  bool log = false;
  AxisLimits limits;
};
std::array<AxisSetting, 4> AxisSettings(const state::HostSegment& segment);

// The axes the data-file table puts plots on (0 and 1 always).
std::array<bool, 4> AxesInUse(const state::HostSegment& segment);

// Scales the axes for the points the series hold: each axis's range from
// the points inside the other axis's fixed range.
void ScaleAxes(PlotScene& scene, const std::array<AxisSetting, 4>& settings);

// The host's graph: reads every plotted file through the drive mapping,
// for the ranges and, where what that reading keeps cannot draw it, once
// more for the points, never holding all of a large file.
PlotScene BuildPlotScene(const state::HostSegment& segment, const pc98::DosFiles& files,
                         const SceneOptions& options = {});

}  // namespace graph

#endif  // GRAPH_PLOT_SCENE_H_
