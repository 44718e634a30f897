#include "graph/draw_commands.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>

#include "graph/graph_view.h"
#include "graph/plot_data.h"
#include "graph/plot_scene.h"
#include "graph/png_library.h"
#include "graph/png_plot.h"
#include "graph/progress.h"
#include "graph/svg_plot.h"
#include "graph/tick_labels.h"
#include "pc98/dos_files.h"
#include "pc98/sjis.h"

namespace graph {
namespace {

// As %g would write it, whatever the process's locale.
std::string Number(double v, int digits = 15) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
  return std::string(buf, r.ptr);
}

// A shift as the expression reader takes it: whole numbers in digits.
std::string ExpressionNumber(double v) {
  char buf[64];
  const bool whole = v == std::trunc(v) && std::fabs(v) < 1e15;
  const auto r = whole ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0)
                       : std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, r.ptr);
  for (char& c : s) c = c == 'e' ? 'E' : c;
  return s;
}

}  // namespace

namespace {

class FitSink : public PointSink {
 public:
  explicit FitSink(const FitRequest& request) : fit(request) {}
  void Take(std::span<const PlotPoint> points) override {
    for (const PlotPoint& p : points) fit.Add(p.valid ? p.x : NAN, p.valid ? p.y : NAN);
  }
  FitAccumulator fit;
};

}  // namespace

std::optional<PictureFormat> FormatOf(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".svg") return PictureFormat::kSvg;
  if (ext == ".png") return PictureFormat::kPng;
  return std::nullopt;
}

util::Status SomethingToDraw(const PlotScene& scene) {
  std::string why;
  for (const PlotSeries& s : scene.series) {
    if (s.validPoints > 0) return {};
    why += (why.empty() ? "" : "; ") + ("entry " + std::to_string(s.entry) + ": " + s.note);
  }
  return util::Status::Error("nothing to draw: " + why);
}

util::Result<EntryFit> FitEntry(const state::HostSegment& segment, const pc98::DosFiles& files, int entry,
                                const FitRequest& request, Progress* progress) {
  const std::string name = "fit " + std::to_string(entry) + " " + FitModelName(request);
  const addinrt::DataFileTableView table = segment.dataFileTable();
  if (entry < 1 || entry > table.count() || entry > addinrt::DataFileTableView::kMaxFiles) {
    return util::Status::Error("no entry " + std::to_string(entry) + " (the table holds " +
                               std::to_string(table.count()) + ")")
        .Context(name);
  }
  const addinrt::DataFileEntryView e = table.entry(entry);
  const std::string path = pc98::SjisToUtf8(e.path());
  const util::Result<DataSource> file = OpenDataFile(files, e.path());
  if (!file) return file.status().Context(path).Context(name);
  ReadControl control;
  control.progress = progress;
  control.breaks = false;
  StreamOutcome read = StreamPlotData(
      *file, RequestOf(e), [&] { return std::make_unique<FitSink>(request); }, control);
  if (progress) progress->Finish();
  if (read.cancelled) return util::Status::Error("cancelled").Context(name);
  if (!read.failed.ok()) return read.failed.Context(path).Context(name);
  if (!read.stopped.ok()) {
    return util::Status::Error(path + ": " + pc98::SjisToUtf8(read.stopped.message())).Context(name);
  }
  FitAccumulator all(request);
  for (std::unique_ptr<PointSink>& part : read.parts) all.Merge(static_cast<FitSink&>(*part).fit);
  util::Result<LeastSquaresFit> fit = all.Solve();
  if (!fit) return fit.status().Context(name);
  StoreFitResult(segment.fitResult(), *fit);
  return EntryFit{std::move(fit).value(), read.counts};
}

util::Status RunFit(const state::HostSegment& segment, const pc98::DosFiles& files, const FitCommand& command,
                    std::ostream& out, Progress* progress, FittedEntry* remember) {
  const util::Result<EntryFit> fit = FitEntry(segment, files, command.entry, command.request, progress);
  if (!fit) return fit.status();
  if (remember) *remember = FittedEntry::Of(command.entry, segment.fitResult());
  out << FitSummary(command.entry, command.request, *fit) << "\n";
  if (std::optional<std::string> warning = FitPrecisionWarning(segment, command.entry, command.request, fit->fit)) {
    out << *warning << "\n";
  }
  return {};
}

std::optional<std::string> FitPrecisionWarning(const state::HostSegment& segment, int entry, const FitRequest& request,
                                               const LeastSquaresFit& fit, bool brief) {
  if (!fit.StoredCurveStrays()) return std::nullopt;
  const double range = fit.yHi - fit.yLo;
  std::string share;
  if (range > 0) {
    const double part = fit.storedCurveError / range;
    share = part >= 1 ? Number(std::round(part), 15) + (brief ? "x" : " times") : Number(part * 100, 2) + "%";
    share += brief ? " the Y range" : " the data's Y range";
  }
  std::string line = "fit " + std::to_string(entry) + " " + FitModelName(request) + ": ";
  if (brief) {
    line += "doubles off by " + (share.empty() ? Number(fit.storedCurveError, 3) : share);
  } else {
    line += "the stored coefficients miss the fitted curve by up to " + Number(fit.storedCurveError, 5);
    if (!share.empty()) line += " (" + share + ")";
  }
  // A shift of X helps the models of X itself; the power and logarithmic
  // ones take its logarithm.
  const bool ofX = request.model == FitModel::kPolynomial || request.model == FitModel::kExponential;
  const double shift = ofX ? RoundOffset(fit.xLo, fit.xHi) : 0;
  if (shift == 0) return line + "; fewer terms may hold it";
  std::string x = pc98::SjisToUtf8(segment.dataFileTable().entry(entry).xExpression());
  x = (x.empty() ? "X" : "(" + x + ")") + (shift > 0 ? "-" : "+") + ExpressionNumber(std::fabs(shift));
  return line + (brief ? "; set X expression to " : "; shift X with the entry's X expression, e.g. ") + x;
}

std::string FitSummary(int entry, const FitRequest& request, const EntryFit& entryFit, int digits) {
  const LeastSquaresFit& fit = entryFit.fit;
  std::ostringstream out;
  out << "fit " << entry << " " << FitModelName(request) << ": fitKind " << fit.fitKind << ", coefficients";
  for (double c : fit.coefficients) out << " " << Number(c, digits);
  out << ", r " << Number(fit.correlation, digits) << ", " << fit.pointsUsed << " points";
  if (fit.pointsSkipped > 0) out << " (" << fit.pointsSkipped << " left out)";
  const std::string notNumbers = NotNumbersNote(entryFit.counts, "left out", "left out");
  if (!notNumbers.empty()) out << "; " << notNumbers;
  return out.str();
}

util::Status CheckPicture(const PlotCommand& command) {
  if (command.text || command.outPath.empty()) return {};
  const std::optional<PictureFormat> format = FormatOf(command.outPath);
  if (!format) return util::Status::Error("plot: \"" + command.outPath + "\": the picture is FILE.svg or FILE.png");
  if (*format == PictureFormat::kPng) {
    if (const util::Result<PngLibrary>& png = ThePngLibrary(); !png.ok()) return png.status().Context("plot");
  }
  return {};
}

util::Status RunPlot(const state::HostSegment& segment, const pc98::DosFiles& files, const PlotCommand& command,
                     int columns, int rows, std::ostream& out, Progress* progress, const FittedEntry* fitted,
                     const util::WriteFaults& faults) {
  if (util::Status picture = CheckPicture(command); !picture.ok()) return picture;
  const PictureFormat format =
      command.text || command.outPath.empty() ? PictureFormat::kSvg : *FormatOf(command.outPath);
  if (segment.dataFileTable().count() <= 0) return util::Status::Error("plot: no data file");
  SceneOptions options;
  options.progress = progress;
  options.fitted = fitted;
  options.exact = !command.text;
  if (!command.text) {
    const SvgArea area = SvgPlotArea(AxesInUse(segment));
    options.columns = area.columns;
    options.rows = area.rows;
  }
  const PlotScene scene = BuildPlotScene(segment, files, options);
  if (scene.cancelled) return util::Status::Error("plot: cancelled");
  if (!scene.failed.ok()) return scene.failed.Context("plot");
  if (util::Status drawable = SomethingToDraw(scene); !drawable.ok()) return drawable.Context("plot");
  if (command.text) {
    for (const std::string& line : RenderGraph(scene, columns, rows).Lines()) out << line << "\n";
    return {};
  }
  const std::string svg = SvgPlot(scene);
  if (command.outPath.empty()) {
    out << svg;
    return {};
  }
  std::string picture = svg;
  if (format == PictureFormat::kPng) {
    util::Result<std::string> png = RenderPng(svg);
    if (!png.ok()) return png.status().Context("plot");
    picture = std::move(png).value();
  }
  if (util::Status written = util::WriteFileSafely(command.outPath, picture, faults); !written.ok()) {
    return written.Context("plot: cannot write \"" + command.outPath + "\"");
  }
  for (const PlotSeries& s : scene.series) {
    if (!s.note.empty()) out << "plot: entry " << s.entry << ": " << s.note << "\n";
  }
  if (!scene.fitNote.empty()) out << "plot: " << scene.fitNote << "\n";
  return {};
}

}  // namespace graph
