// BuildPlotScene as its passes: the files opened, their first reading
// (the ranges, and what spares a second), the axes, what each file draws
// at the resolution (a second reading where the first cannot give it),
// the legend strings and the fit's curve.

#include <algorithm>
#include <cmath>
#include <memory>

#include "addinrt/fit_result.h"
#include "graph/bucket_summary.h"
#include "graph/entry_legend.h"
#include "graph/fit_curve.h"
#include "graph/plot_scene.h"
#include "graph/plot_scene_first_pass.h"
#include "graph/plot_scene_ranges.h"
#include "graph/point_summary.h"
#include "graph/progress.h"
#include "pc98/dos_files.h"
#include "pc98/sjis.h"

namespace graph {
namespace {

// A file of at most these bytes (and FirstPassSink::kKeptPoints points)
// is held while its ranges are found; a larger one keeps what its plan
// says, or is read twice.
constexpr uint64_t kHeldBytes = uint64_t{4} << 20;

// Runs across a column's edge are read again while that costs less than
// half of reading the file once more, a range costing as much as this
// many points besides its own (a read from the file, a buffer filled).
constexpr int64_t kPointsARangeCosts = 64;

// The runs the located buckets of all the files keep (144 bytes each, 9
// MiB), shared out among them: 46 to 92 to a pixel column of an
// 800-pixel SVG for one file, so that a line read once reads one or two
// hundredths of it again.
constexpr size_t kLocatedRuns = size_t{1} << 16;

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

// The whole job's progress over every read, by the bytes read.
class JobProgress {
 public:
  JobProgress(Progress* shown, double total) : shown_(shown), total_(std::max(total, 1.0)) {}
  ReadControl Control(double bytes, int threads) {
    ReadControl c;
    c.progress = shown_;
    c.progressFrom = done_ / total_;
    done_ += bytes;
    c.progressTo = std::min(done_ / total_, 1.0);
    c.threads = threads;
    return c;
  }

 private:
  Progress* shown_;
  double total_;
  double done_ = 0;
};

// Whatever the progress showed goes, however the reading ends.
struct FinishProgress {
  Progress* progress;
  ~FinishProgress() {
    if (progress) progress->Finish();
  }
};

template <class Sink>
std::unique_ptr<Sink> Joined(StreamOutcome& read) {
  std::unique_ptr<Sink> all;
  for (std::unique_ptr<PointSink>& part : read.parts) {
    std::unique_ptr<Sink> p(static_cast<Sink*>(part.release()));
    if (!all) {
      all = std::move(p);
    } else {
      all->Append(*p);
    }
  }
  return all;
}

// What a reading of the file leaves out, in the series' note.
void NoteRead(PlotSeries& s, const std::string& path, const StreamOutcome& read) {
  s.validPoints = read.counts.points;
  std::string note = NotNumbersNote(read.counts, "drawn as a gap", "drawn as gaps");
  if (!read.stopped.ok()) note += (note.empty() ? "" : "; ") + Printable(read.stopped.message());
  if (note.empty() && read.counts.points == 0) note = "no points to draw";
  s.note = note.empty() ? "" : path + ": " + note;
}

// The curve over the part of X's range the axis shows.
FitCurve SampleFit(const FitFunction& f, const AxisScale& axis, const Extent& x, int samples) {
  FitCurve curve;
  curve.label = f.label;
  const double lo = std::max(axis.log ? x.loPositive : x.lo, axis.lo), hi = std::min(x.hi, axis.hi);
  if (!(lo <= hi)) return curve;
  const double from = axis.Fraction(lo), to = axis.Fraction(hi);
  for (int i = 0; i <= samples; ++i) {
    const double v = i == samples ? hi : i == 0 ? lo : axis.ValueAt(from + (to - from) * i / samples);
    const std::optional<double> y = f.at(v);
    curve.points.push_back(y ? PlotPoint{v, *y, true} : PlotPoint{});
  }
  return curve;
}

// One file of the table as it is read.
struct Source {
  std::optional<DataSource> file;
  PlotRequest request;
  std::string path;     // UTF-8
  bool ranged = false;  // an axis takes its range from the data: read first for it
  FirstPassPlan plan;   // what that first reading keeps
  // The axes a summary taken in the first reading is made on.
  AxisScale fixedX, yShape;
  Ranges ranges;                               // xAll filled in
  std::optional<std::vector<PlotPoint>> kept;  // every point, when it was held
  std::optional<BucketSummary> buckets;
  std::optional<PointSummary> summary;
  uint64_t size() const { return file->size(); }
};

class SceneBuilder {
 public:
  SceneBuilder(const state::HostSegment& segment, const pc98::DosFiles& files, const SceneOptions& options)
      : segment_(segment),
        files_(files),
        options_(options),
        settings_(AxisSettings(segment)),
        columns_(std::max(options.columns, 1)),
        rows_(std::max(options.rows, 1)) {}

  PlotScene Build() {
    OpenFiles();
    PlanFirstReadings();
    JobProgress job(options_.progress, totalBytes_);
    job_ = &job;
    const FinishProgress finish{options_.progress};
    if (ReadRanges()) {
      ScaleAxes();
      if (DrawPoints()) {
        AddLegendStrings();
        AddFitCurve();
      }
    }
    return std::move(scene_);
  }

 private:
  void OpenFiles();
  void PlanFirstReadings();
  FirstPassPlan PlanFor(const PlotSeries& s, Source& src) const;
  bool ReadRanges();
  void ScaleAxes();
  bool DrawPoints();
  bool DrawnFromFirstReading(PlotSeries& s, Source& src, const PixelMap& map);
  bool DrawnByRunsReadAgain(PlotSeries& s, Source& src, const PixelMap& map, const BucketSummary& buckets);
  void AddLegendStrings();
  void AddFitCurve();
  bool Stopped(const StreamOutcome& read, const Source& src);
  PixelMap MapOf(const PlotSeries& s) const { return {&scene_.axes[s.xAxis], &scene_.axes[s.yAxis], columns_, rows_}; }

  const state::HostSegment& segment_;
  const pc98::DosFiles& files_;
  const SceneOptions& options_;
  const std::array<AxisSetting, 4> settings_;
  const int columns_, rows_;
  PlotScene scene_;
  std::vector<Source> sources_;  // one per series, never resized: summaries point into them
  std::array<Extent, 4> extents_;
  double totalBytes_ = 0;
  JobProgress* job_ = nullptr;
};

bool SceneBuilder::Stopped(const StreamOutcome& read, const Source& src) {
  if (read.cancelled) scene_.cancelled = true;
  if (!read.failed.ok()) scene_.failed = read.failed.Context(src.path);
  return scene_.cancelled || !scene_.failed.ok();
}

void SceneBuilder::OpenFiles() {
  const addinrt::DataFileTableView table = segment_.dataFileTable();
  const int count = std::clamp<int>(table.count(), 0, addinrt::DataFileTableView::kMaxFiles);
  sources_.resize(static_cast<size_t>(count));
  for (int k = 1; k <= count; ++k) {
    const addinrt::DataFileEntryView entry = table.entry(k);
    PlotSeries s;
    s.entry = k;
    const std::string path = entry.path();
    s.legend = Printable(EntryLegend(entry));
    if (s.legend.empty()) s.legend = Printable(NameOf(path));
    s.plotType = entry.plotType();
    s.xAxis = entry.xAxis() == 1 ? 2 : 0;
    s.yAxis = entry.yAxis() == 1 ? 3 : 1;
    Source& src = sources_[static_cast<size_t>(k - 1)];
    src.path = Printable(path);
    src.request = RequestOf(entry);
    util::Result<DataSource> opened = OpenDataFile(files_, path);
    if (opened) {
      src.file = std::move(opened).value();
    } else {
      s.note = src.path + ": " + opened.error();
    }
    if (src.file) {
      src.ranged = !(Fixed(settings_[s.xAxis]) && Fixed(settings_[s.yAxis]));
      // A large file may be read twice.
      const double size = static_cast<double>(src.size());
      totalBytes_ += src.ranged && src.size() > kHeldBytes ? 2 * size : size;
    }
    scene_.series.push_back(std::move(s));
  }
}

FirstPassPlan SceneBuilder::PlanFor(const PlotSeries& s, Source& src) const {
  FirstPassPlan plan;
  plan.windows = WindowsOf(settings_[s.xAxis], settings_[s.yAxis]);
  plan.keep = src.size() <= kHeldBytes;
  if (plan.keep || !s.drawnAsLine()) return plan;
  if (Fixed(settings_[s.xAxis])) {
    // A line's columns are X's alone; of Y its summary asks only whether
    // the axis shows a value, which its log flag says.
    src.fixedX = ScaleFor(Extent{}, settings_[s.xAxis]);
    src.yShape = ScaleFor(Extent{}, settings_[s.yAxis]);
    plan.summary = PixelMap{&src.fixedX, &src.yShape, columns_, rows_};
  } else if (!options_.exact) {
    plan.buckets = FirstPassPlan::Buckets::kNearest;
  } else if (PointsReadAgain(src.request)) {
    plan.buckets = FirstPassPlan::Buckets::kLocated;
  }
  return plan;
}

void SceneBuilder::PlanFirstReadings() {
  size_t located = 0;
  for (size_t i = 0; i < sources_.size(); ++i) {
    Source& src = sources_[i];
    if (!src.file || !src.ranged) continue;
    src.plan = PlanFor(scene_.series[i], src);
    if (src.plan.buckets == FirstPassPlan::Buckets::kLocated) ++located;
  }
  for (Source& src : sources_) {
    if (src.plan.buckets == FirstPassPlan::Buckets::kLocated) src.plan.locatedRuns = kLocatedRuns / located;
  }
}

// The first reading: the ranges, and what spares a second.
bool SceneBuilder::ReadRanges() {
  scene_.axisUsed = {true, true, false, false};
  for (size_t i = 0; i < sources_.size(); ++i) {
    PlotSeries& s = scene_.series[i];
    Source& src = sources_[i];
    scene_.axisUsed[s.xAxis] = scene_.axisUsed[s.yAxis] = true;
    if (!src.file || !src.ranged) continue;
    const FirstPassPlan& plan = src.plan;
    ReadControl control = job_->Control(static_cast<double>(src.size()), options_.threads);
    control.lineStarts = plan.buckets == FirstPassPlan::Buckets::kLocated;
    StreamOutcome read = StreamPlotData(
        *src.file, src.request, [&plan](size_t parts) { return std::make_unique<FirstPassSink>(plan, parts); },
        control);
    if (Stopped(read, src)) return false;
    NoteRead(s, src.path, read);
    s.readings = 1;
    if (std::unique_ptr<FirstPassSink> all = Joined<FirstPassSink>(read)) {
      src.ranges = all->ranges();
      src.ranges.xAll = all->xAll();
      src.kept = all->TakeKept();
      s.pointsRead = all->count();
      src.buckets = std::move(all->buckets());
      src.summary = std::move(all->summary());
    } else {
      src.kept.emplace();  // nothing read: nothing to draw
    }
    extents_[s.xAxis].Add(src.ranges.x);
    extents_[s.yAxis].Add(src.ranges.y);
  }
  return true;
}

void SceneBuilder::ScaleAxes() {
  for (int a = 0; a < 4; ++a) scene_.axes[a] = ScaleFor(extents_[a], settings_[a]);
}

// What the first reading kept, where it can stand for the file: true when
// the series has its points (or the scene has failed).
bool SceneBuilder::DrawnFromFirstReading(PlotSeries& s, Source& src, const PixelMap& map) {
  if (src.kept) {
    PointSummary summary(map, s.drawnAsLine());
    summary.Take(*src.kept);
    s.points = summary.Points();
    src.kept.reset();
    return true;
  }
  if (src.summary) {
    s.points = src.summary->Points();
    src.summary.reset();
    return true;
  }
  if (!src.buckets) return false;
  const BucketSummary buckets = std::move(*src.buckets);
  src.buckets.reset();
  if (buckets.lost()) return false;
  if (options_.exact) return DrawnByRunsReadAgain(s, src, map, buckets);
  // The nearest stands when its buckets are fine enough for the axis.
  const AxisScale& x = *map.x;
  if (x.log || !(buckets.width() <= (x.hi - x.lo) / map.columns / 4)) return false;
  PointSummary summary(map, true);
  summary.Take(buckets.Points());
  s.points = summary.Points();
  return true;
}

// Located buckets made exact: the runs across a column's edge read again.
bool SceneBuilder::DrawnByRunsReadAgain(PlotSeries& s, Source& src, const PixelMap& map, const BucketSummary& buckets) {
  const RunsAcross across = CountAcross(buckets, map);
  if (across.points + across.ranges * kPointsARangeCosts > buckets.taken() / 2) return false;
  util::Result<LinesReadAgain> lines = LinesReadAgain::For(*src.file, src.request);
  if (!lines) return false;
  PointSummary summary(map, true);
  const util::Status drawn = SummariseRuns(
      buckets,
      [&lines](uint64_t from, uint64_t to, int64_t count, PointSink& into) {
        return lines->Read(from, to, count, into);
      },
      summary, ReadingThreads(options_.threads));
  if (!drawn.ok()) {
    scene_.failed = drawn.Context(src.path);
    return true;
  }
  s.points = summary.Points();
  s.pointsReadAgain = across.points;
  return true;
}

// What each file draws at the resolution.
bool SceneBuilder::DrawPoints() {
  for (size_t i = 0; i < sources_.size(); ++i) {
    PlotSeries& s = scene_.series[i];
    Source& src = sources_[i];
    if (!src.file) continue;
    const PixelMap map = MapOf(s);
    if (DrawnFromFirstReading(s, src, map)) {
      if (!scene_.failed.ok()) return false;
      continue;
    }
    const bool line = s.drawnAsLine();
    StreamOutcome read = StreamPlotData(
        *src.file, src.request, [&map, line] { return std::make_unique<PointSummary>(map, line); },
        job_->Control(static_cast<double>(src.size()), options_.threads));
    if (Stopped(read, src)) return false;
    NoteRead(s, src.path, read);
    ++s.readings;
    if (std::unique_ptr<PointSummary> all = Joined<PointSummary>(read)) {
      s.points = all->Points();
      s.pointsRead = all->taken();
    }
  }
  return true;
}

void SceneBuilder::AddLegendStrings() {
  for (int k = 1; k < addinrt::LegendStringTableView::kEntries; ++k) {
    const std::string text = Printable(segment_.legendStringTable().entry(k).stringText());
    if (!text.empty()) scene_.legendStrings.push_back(text);
  }
}

void SceneBuilder::AddFitCurve() {
  if (segment_.fitResult().fitKind() == addinrt::fit_kind::kNone) return;
  std::string why;
  const std::optional<FitFunction> f = FitFunctionOf(segment_.fitResult(), &why);
  if (!f) {
    scene_.fitNote = why;
    return;
  }
  // Over the fitted entry's X range when the host knows which it was,
  // else over the data on the first X axis.
  const FittedEntry* fitted = options_.fitted;
  const int count = static_cast<int>(scene_.series.size());
  const bool known = fitted && fitted->Describes(segment_.fitResult()) && fitted->entry >= 1 &&
                     fitted->entry <= count && scene_.series[static_cast<size_t>(fitted->entry - 1)].xAxis == 0;
  Extent x;
  for (size_t i = 0; i < sources_.size(); ++i) {
    const PlotSeries& s = scene_.series[i];
    if (known ? s.entry != fitted->entry : s.xAxis != 0) continue;
    x.Add(sources_[i].ranges.xAll);
    // The range of a file read once for its points only.
    for (const PlotPoint& p : s.points) {
      if (p.valid) x.Add(p.x);
    }
  }
  FitCurve curve = SampleFit(*f, scene_.axes[0], x, columns_);
  if (!curve.points.empty()) scene_.fit = std::move(curve);
}

}  // namespace

PlotScene BuildPlotScene(const state::HostSegment& segment, const pc98::DosFiles& files, const SceneOptions& options) {
  return SceneBuilder(segment, files, options).Build();
}

}  // namespace graph
