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

std::string ReadEntryPoints(const state::HostSegment& segment, const pc98::DosFiles& files, int entry,
                            std::vector<double>& x, std::vector<double>& y) {
  const addinrt::DataFileTableView table = segment.dataFileTable();
  if (entry < 1 || entry > table.count() || entry > addinrt::DataFileTableView::kMaxFiles) {
    return "no entry " + std::to_string(entry) + " (the table holds " +
           std::to_string(table.count()) + ")";
  }
  const addinrt::DataFileEntryView e = table.entry(entry);
  const std::string path = pc98::SjisToUtf8(e.path());
  const std::optional<std::string> bytes = ReadDosFile(files, e.path());
  if (!bytes) return path + " cannot be read";
  const PlotData data = ReadPlotData(*bytes, RequestOf(e));
  if (!data.error.empty()) return path + ": " + pc98::SjisToUtf8(data.error);
  for (const PlotPoint& p : data.points) {
    x.push_back(p.valid ? p.x : NAN);
    y.push_back(p.valid ? p.y : NAN);
  }
  return "";
}

FitOutcome FitEntry(const state::HostSegment& segment, const pc98::DosFiles& files, int entry,
                    const FitRequest& request) {
  const std::string name = "fit " + std::to_string(entry) + " " + FitModelName(request) + ": ";
  std::vector<double> x, y;
  FitOutcome fit;
  const std::string why = ReadEntryPoints(segment, files, entry, x, y);
  if (!why.empty()) {
    fit.error = name + why;
    return fit;
  }
  fit = FitLeastSquares(x, y, request);
  if (!fit.ok()) {
    fit.error = name + fit.error;
    return fit;
  }
  StoreFitResult(segment.fitResult(), fit);
  return fit;
}

std::string RunFit(const state::HostSegment& segment, const pc98::DosFiles& files,
                   const FitCommand& command, std::ostream& out) {
  const FitOutcome fit = FitEntry(segment, files, command.entry, command.request);
  if (!fit.ok()) return fit.error;
  out << FitSummary(command.entry, command.request, fit) << "\n";
  return "";
}

std::string FitSummary(int entry, const FitRequest& request, const FitOutcome& fit, int digits) {
  std::ostringstream out;
  out << "fit " << entry << " " << FitModelName(request) << ": fitKind " << fit.fitKind
      << ", coefficients";
  for (double c : fit.coefficients) out << " " << Number(c, digits);
  out << ", r " << Number(fit.correlation, digits) << ", " << fit.pointsUsed << " points";
  if (fit.pointsSkipped > 0) out << " (" << fit.pointsSkipped << " left out)";
  return out.str();
}

std::string RunPlot(const state::HostSegment& segment, const pc98::DosFiles& files,
                    const PlotCommand& command, int columns, int rows, std::ostream& out) {
  const PlotScene scene = BuildPlotScene(segment, files);
  if (command.text) {
    for (const std::string& line : RenderGraph(scene, columns, rows).Lines()) out << line << "\n";
    return "";
  }
  const std::string svg = SvgPlot(scene);
  if (command.outPath.empty()) {
    out << svg;
    return "";
  }
  std::ofstream file(command.outPath, std::ios::binary | std::ios::trunc);
  file << svg;
  file.close();
  if (!file) return "plot: cannot write \"" + command.outPath + "\"";
  for (const PlotSeries& s : scene.series) {
    if (!s.note.empty()) out << "plot: entry " << s.entry << ": " << s.note << "\n";
  }
  return "";
}

}  // namespace graph
