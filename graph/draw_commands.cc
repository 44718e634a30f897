#include "graph/draw_commands.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "graph/graph_view.h"
#include "graph/plot_data.h"
#include "graph/plot_scene.h"
#include "graph/svg_plot.h"
#include "pc98/dos_files.h"
#include "pc98/sjis.h"

namespace graph {
namespace {

std::string Number(double v, int digits = 15) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.*g", digits, v);
  return buf;
}

}  // namespace

util::Result<EntryPoints> ReadEntryPoints(const state::HostSegment& segment,
                                          const pc98::DosFiles& files, int entry) {
  const addinrt::DataFileTableView table = segment.dataFileTable();
  if (entry < 1 || entry > table.count() || entry > addinrt::DataFileTableView::kMaxFiles) {
    return util::Status::Error("no entry " + std::to_string(entry) + " (the table holds " +
                               std::to_string(table.count()) + ")");
  }
  const addinrt::DataFileEntryView e = table.entry(entry);
  const std::string path = pc98::SjisToUtf8(e.path());
  const std::optional<std::string> bytes = ReadDosFile(files, e.path());
  if (!bytes) return util::Status::Error(path + " cannot be read");
  const PlotData data = ReadPlotData(*bytes, RequestOf(e));
  if (!data.stopped.ok()) return util::Status::Error(path + ": " + pc98::SjisToUtf8(data.stopped.message()));
  EntryPoints points;
  for (const PlotPoint& p : data.points) {
    points.x.push_back(p.valid ? p.x : NAN);
    points.y.push_back(p.valid ? p.y : NAN);
  }
  return points;
}

util::Result<LeastSquaresFit> FitEntry(const state::HostSegment& segment,
                                       const pc98::DosFiles& files, int entry,
                                       const FitRequest& request) {
  const std::string name = "fit " + std::to_string(entry) + " " + FitModelName(request);
  util::Result<EntryPoints> points = ReadEntryPoints(segment, files, entry);
  if (!points) return points.status().Context(name);
  util::Result<LeastSquaresFit> fit = FitLeastSquares(points->x, points->y, request);
  if (!fit) return fit.status().Context(name);
  StoreFitResult(segment.fitResult(), *fit);
  return fit;
}

util::Status RunFit(const state::HostSegment& segment, const pc98::DosFiles& files,
                    const FitCommand& command, std::ostream& out) {
  const util::Result<LeastSquaresFit> fit = FitEntry(segment, files, command.entry, command.request);
  if (!fit) return fit.status();
  out << FitSummary(command.entry, command.request, *fit) << "\n";
  return {};
}

std::string FitSummary(int entry, const FitRequest& request, const LeastSquaresFit& fit,
                       int digits) {
  std::ostringstream out;
  out << "fit " << entry << " " << FitModelName(request) << ": fitKind " << fit.fitKind
      << ", coefficients";
  for (double c : fit.coefficients) out << " " << Number(c, digits);
  out << ", r " << Number(fit.correlation, digits) << ", " << fit.pointsUsed << " points";
  if (fit.pointsSkipped > 0) out << " (" << fit.pointsSkipped << " left out)";
  return out.str();
}

util::Status RunPlot(const state::HostSegment& segment, const pc98::DosFiles& files,
                     const PlotCommand& command, int columns, int rows, std::ostream& out) {
  const PlotScene scene = BuildPlotScene(segment, files);
  if (command.text) {
    for (const std::string& line : RenderGraph(scene, columns, rows).Lines()) out << line << "\n";
    return {};
  }
  const std::string svg = SvgPlot(scene);
  if (command.outPath.empty()) {
    out << svg;
    return {};
  }
  std::ofstream file(command.outPath, std::ios::binary | std::ios::trunc);
  file << svg;
  file.close();
  if (!file) return util::Status::Error("plot: cannot write \"" + command.outPath + "\"");
  for (const PlotSeries& s : scene.series) {
    if (!s.note.empty()) out << "plot: entry " << s.entry << ": " << s.note << "\n";
  }
  return {};
}

}  // namespace graph
