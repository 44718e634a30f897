#include "graph/plot_scene.h"

#include <algorithm>

#include "graph/plot_scene_ranges.h"

namespace graph {

std::array<AxisSetting, 4> AxisSettings(const state::HostSegment& segment) {
  std::array<AxisSetting, 4> out;
  for (int a = 0; a < 4; ++a) {
    const addinrt::AxisRecordView r = segment.axisTable().record(a);
    out[a].log = r.axisLog() == 1;
    if (r.axisByte24() != 0) out[a].limits.lo = r.axisReal0();
    if (r.axisByte25() != 0) out[a].limits.hi = r.axisReal8();
    if (r.axisByte26() != 0) out[a].limits.step = r.axisReal16();
  }
  return out;
}

std::array<bool, 4> AxesInUse(const state::HostSegment& segment) {
  std::array<bool, 4> used = {true, true, false, false};
  const addinrt::DataFileTableView table = segment.dataFileTable();
  const int count = std::clamp<int>(table.count(), 0, addinrt::DataFileTableView::kMaxFiles);
  for (int k = 1; k <= count; ++k) {
    if (table.entry(k).xAxis() == 1) used[2] = true;
    if (table.entry(k).yAxis() == 1) used[3] = true;
  }
  return used;
}

void ScaleAxes(PlotScene& scene, const std::array<AxisSetting, 4>& settings) {
  std::array<Extent, 4> extent;
  scene.axisUsed = {true, true, false, false};
  for (const PlotSeries& s : scene.series) {
    scene.axisUsed[s.xAxis] = scene.axisUsed[s.yAxis] = true;
    const Windows windows = WindowsOf(settings[s.xAxis], settings[s.yAxis]);
    Ranges r;
    for (const PlotPoint& p : s.points) r.Add(p, windows);
    extent[s.xAxis].Add(r.x);
    extent[s.yAxis].Add(r.y);
  }
  for (int a = 0; a < 4; ++a) scene.axes[a] = ScaleFor(extent[a], settings[a]);
}

}  // namespace graph
