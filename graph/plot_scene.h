#ifndef GRAPH_PLOT_SCENE_H_
#define GRAPH_PLOT_SCENE_H_

#include <array>
#include <string>
#include <vector>

#include "graph/axis_scale.h"
#include "state/host_segment.h"
#include "graph/plot_data.h"

namespace pc98 {
class DosFiles;
}

namespace graph {

// One plotted data file.
struct PlotSeries {
  int entry = 0;       // its DataFileTable entry, 1..20
  std::string legend;  // UTF-8; the file's name when the entry has no legend
  int16_t plotType = 0;
  int xAxis = 0, yAxis = 1;  // AxisTable records: 0 or 2, 1 or 3
  std::vector<PlotPoint> points;
  std::string note;    // UTF-8: why some or all of its points are missing
  // Line kinds are drawn through their points, the others as marks.
  bool drawnAsLine() const;
};

// What the graph shows: every entry of the data-file table, and the four
// axes scaled to their data (AxisTable's log flag honoured).
struct PlotScene {
  std::vector<PlotSeries> series;
  std::array<AxisScale, 4> axes;
  std::array<bool, 4> axisUsed{};  // the primary pair (0, 1) is always drawn
};

// Scales the axes for the series, with the log flags of the four records.
void ScaleAxes(PlotScene& scene, const std::array<bool, 4>& log);

// The host's graph: reads every plotted file through the drive mapping.
PlotScene BuildPlotScene(const state::HostSegment& segment, const pc98::DosFiles& files);

}  // namespace graph

#endif  // GRAPH_PLOT_SCENE_H_
