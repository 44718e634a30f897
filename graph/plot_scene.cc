#include "graph/plot_scene.h"

#include <algorithm>
#include <cmath>

#include "pc98/dos_files.h"
#include "pc98/sjis.h"

namespace graph {
namespace {

// UTF-8 of a host text with its control bytes dropped.
std::string Printable(std::string_view sjis) {
  std::string utf8 = pc98::SjisToUtf8(sjis);
  std::erase_if(utf8, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  return utf8;
}

std::string NameOf(std::string_view dosPath) {
  const size_t cut = dosPath.find_last_of("\\:");
  return std::string(cut == std::string_view::npos ? dosPath : dosPath.substr(cut + 1));
}

}  // namespace

bool PlotSeries::drawnAsLine() const {
  // Straight line, polygon, the splines and the two steps; the rest mark
  // each point.
  return (plotType >= 0 && plotType <= 6) || plotType == 34 || plotType == 35;
}

void ScaleAxes(PlotScene& scene, const std::array<bool, 4>& log) {
  std::array<double, 4> lo, hi;
  lo.fill(INFINITY);
  hi.fill(-INFINITY);
  scene.axisUsed = {true, true, false, false};
  for (const PlotSeries& s : scene.series) {
    scene.axisUsed[s.xAxis] = scene.axisUsed[s.yAxis] = true;
    for (const PlotPoint& p : s.points) {
      if (!p.valid) continue;
      for (auto [axis, v] : {std::pair{s.xAxis, p.x}, std::pair{s.yAxis, p.y}}) {
        if (log[axis] && v <= 0) continue;
        lo[axis] = std::min(lo[axis], v);
        hi[axis] = std::max(hi[axis], v);
      }
    }
  }
  for (int a = 0; a < 4; ++a) scene.axes[a] = MakeAxisScale(lo[a], hi[a], log[a]);
}

PlotScene BuildPlotScene(const state::HostSegment& segment, const pc98::DosFiles& files) {
  PlotScene scene;
  const addinrt::DataFileTableView table = segment.dataFileTable();
  const int count = std::clamp<int>(table.count(), 0, addinrt::DataFileTableView::kMaxFiles);
  for (int k = 1; k <= count; ++k) {
    const addinrt::DataFileEntryView entry = table.entry(k);
    PlotSeries s;
    s.entry = k;
    const std::string path = entry.path();
    s.legend = Printable(entry.legend());
    if (s.legend.empty()) s.legend = Printable(NameOf(path));
    s.plotType = entry.plotType();
    s.xAxis = entry.xAxis() == 1 ? 2 : 0;
    s.yAxis = entry.yAxis() == 1 ? 3 : 1;
    if (std::optional<std::string> bytes = ReadDosFile(files, path)) {
      PlotData data = ReadPlotData(*bytes, RequestOf(entry));
      s.points = std::move(data.points);
      if (!data.stopped.ok()) s.note = Printable(path) + ": " + Printable(data.stopped.message());
    } else {
      s.note = Printable(path) + ": cannot be read";
    }
    scene.series.push_back(std::move(s));
  }
  std::array<bool, 4> log{};
  for (int a = 0; a < 4; ++a) log[a] = segment.axisTable().record(a).axisLog() == 1;
  ScaleAxes(scene, log);
  return scene;
}

}  // namespace graph
