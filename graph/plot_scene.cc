#include "graph/plot_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "graph/entry_legend.h"
#include "graph/fit_curve.h"
#include "graph/data_source.h"
#include "graph/point_summary.h"
#include "graph/progress.h"
#include "pc98/dos_files.h"
#include "pc98/sjis.h"

namespace graph {
namespace {

// A file of at most these bytes and points is held while its ranges are
// found, and so read once; a larger one is read twice.
constexpr size_t kHeldBytes = size_t{4} << 20;
constexpr size_t kKeptPoints = size_t{1} << 17;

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

// Lowest and highest values, and the lowest above 0 for a log axis.
struct Extent {
  double lo = INFINITY, hi = -INFINITY, loPositive = INFINITY;
  void Add(double v) {
    lo = std::min(lo, v), hi = std::max(hi, v);
    if (v > 0) loPositive = std::min(loPositive, v);
  }
  void Add(const Extent& e) {
    lo = std::min(lo, e.lo), hi = std::max(hi, e.hi);
    loPositive = std::min(loPositive, e.loPositive);
  }
};

// What a plot's axes can show whatever the data: each axis's range from
// the data counts the points the other axis shows.
struct Windows {
  AxisWindow x, y;
  bool open() const { return x.open() && y.open(); }
};

// The ranges of the points inside the windows, and the X range of every
// point (where the fit curve goes).
struct Ranges {
  Extent x, y, xAll;
  void Add(const PlotPoint& p, const Windows& w) {
    if (w.y.Holds(p.y)) x.Add(p.x);
    if (w.x.Holds(p.x)) y.Add(p.y);
    xAll.Add(p.x);
  }
  void Add(const Ranges& r) { x.Add(r.x), y.Add(r.y), xAll.Add(r.xAll); }
};

// The first pass: the ranges, and the points while there are few.
class RangeSink : public PointSink {
 public:
  RangeSink(bool keep, bool buckets, const Windows& windows) : overflow(!keep), windows_(windows) {
    if (buckets) this->buckets.emplace();
  }
  void Take(std::span<const PlotPoint> points) override {
    if (buckets) buckets->Take(points);
    count += static_cast<int64_t>(points.size());
    if (windows_.open()) {
      for (const PlotPoint& p : points) {
        if (!p.valid) continue;
        ranges.x.Add(p.x);
        ranges.y.Add(p.y);
      }
    } else {
      for (const PlotPoint& p : points) {
        if (p.valid) ranges.Add(p, windows_);
      }
    }
    if (overflow) return;
    if (kept.size() + points.size() > kKeptPoints) {
      overflow = true;
      kept = {};
      return;
    }
    kept.insert(kept.end(), points.begin(), points.end());
  }
  void Append(RangeSink& later) {
    if (buckets && later.buckets) buckets->Append(*later.buckets);
    count += later.count;
    ranges.Add(later.ranges);
    if (overflow || later.overflow || kept.size() + later.kept.size() > kKeptPoints) {
      overflow = true;
      kept = {};
    } else {
      kept.insert(kept.end(), later.kept.begin(), later.kept.end());
    }
  }
  Ranges ranges;
  std::vector<PlotPoint> kept;
  bool overflow = false;
  int64_t count = 0;
  std::optional<BucketSummary> buckets;  // a line read once
  // Every point's X range: `ranges.x` itself when the windows are open.
  const Extent& xAll() const { return windows_.open() ? ranges.x : ranges.xAll; }

 private:
  Windows windows_;
};

// One file of the table as it is read.
struct Source {
  std::optional<DataSource> file;
  PlotRequest request;
  std::string path;  // UTF-8
  Ranges ranges;     // xAll filled in
  std::vector<PlotPoint> kept;
  bool held = false;  // `kept` is every point
  std::optional<BucketSummary> buckets;  // or a line's first summary
};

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

bool Fixed(const AxisSetting& s) { return FixesRange(s.limits, s.log); }

// What a reading of the file leaves out, in the series' note.
void NoteRead(PlotSeries& s, const Source& src, const StreamOutcome& read) {
  s.validPoints = read.counts.points;
  std::string note = NotNumbersNote(read.counts, "drawn as a gap", "drawn as gaps");
  if (!read.stopped.ok()) note += (note.empty() ? "" : "; ") + Printable(read.stopped.message());
  if (note.empty() && read.counts.points == 0) note = "no points to draw";
  s.note = note.empty() ? "" : src.path + ": " + note;
}

Windows WindowsOf(const PlotSeries& s, const std::array<AxisSetting, 4>& settings) {
  return {WindowOf(settings[s.xAxis].limits, settings[s.xAxis].log),
          WindowOf(settings[s.yAxis].limits, settings[s.yAxis].log)};
}

AxisScale ScaleFor(const Extent& e, const AxisSetting& s) {
  return MakeAxisScale(s.log ? e.loPositive : e.lo, e.hi, s.log, s.limits);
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

}  // namespace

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
    const Windows windows = WindowsOf(s, settings);
    Ranges r;
    for (const PlotPoint& p : s.points) {
      if (p.valid) r.Add(p, windows);
    }
    extent[s.xAxis].Add(r.x);
    extent[s.yAxis].Add(r.y);
  }
  for (int a = 0; a < 4; ++a) scene.axes[a] = ScaleFor(extent[a], settings[a]);
}

PlotScene BuildPlotScene(const state::HostSegment& segment, const pc98::DosFiles& files,
                         const SceneOptions& options) {
  PlotScene scene;
  const std::array<AxisSetting, 4> settings = AxisSettings(segment);
  const addinrt::DataFileTableView table = segment.dataFileTable();
  const int count = std::clamp<int>(table.count(), 0, addinrt::DataFileTableView::kMaxFiles);
  std::vector<Source> sources(static_cast<size_t>(count));
  double totalBytes = 0;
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
    Source& src = sources[static_cast<size_t>(k - 1)];
    src.path = Printable(path);
    src.request = RequestOf(entry);
    util::Result<DataSource> opened = OpenDataFile(files, path);
    if (opened) {
      src.file = std::move(opened).value();
    } else {
      s.note = src.path + ": " + opened.error();
    }
    if (src.file) {
      const double size = static_cast<double>(src.file->size());
      const bool twice = !(Fixed(settings[s.xAxis]) && Fixed(settings[s.yAxis])) && size > kHeldBytes;
      totalBytes += twice ? 2 * size : size;
    }
    scene.series.push_back(std::move(s));
  }
  JobProgress job(options.progress, totalBytes);
  // Whatever the progress showed goes, however the reading ends.
  struct Finish {
    Progress* progress;
    ~Finish() {
      if (progress) progress->Finish();
    }
  } finish{options.progress};
  auto stop = [&](const StreamOutcome& read, const Source& src) {
    if (read.cancelled) scene.cancelled = true;
    if (!read.failed.ok()) scene.failed = read.failed.Context(src.path);
    return scene.cancelled || !scene.failed.ok();
  };

  // First: the ranges (and the points of files small enough to hold).
  std::array<Extent, 4> extent;
  scene.axisUsed = {true, true, false, false};
  for (size_t i = 0; i < sources.size(); ++i) {
    PlotSeries& s = scene.series[i];
    Source& src = sources[i];
    scene.axisUsed[s.xAxis] = scene.axisUsed[s.yAxis] = true;
    if (!src.file || (Fixed(settings[s.xAxis]) && Fixed(settings[s.yAxis]))) continue;
    const double size = static_cast<double>(src.file->size());
    const bool keep = src.file->size() <= kHeldBytes;
    const bool buckets = !keep && !options.exact && s.drawnAsLine();
    const Windows windows = WindowsOf(s, settings);
    StreamOutcome read = StreamPlotData(
        *src.file, src.request,
        [keep, buckets, windows] { return std::make_unique<RangeSink>(keep, buckets, windows); },
        job.Control(size, options.threads));
    if (stop(read, src)) return scene;
    NoteRead(s, src, read);
    if (std::unique_ptr<RangeSink> all = Joined<RangeSink>(read)) {
      src.ranges = all->ranges;
      src.ranges.xAll = all->xAll();
      src.held = !all->overflow;
      src.kept = std::move(all->kept);
      s.pointsRead = all->count;
      if (all->buckets) src.buckets = std::move(all->buckets);
    } else {
      src.held = true;
    }
    extent[s.xAxis].Add(src.ranges.x);
    extent[s.yAxis].Add(src.ranges.y);
  }
  for (int a = 0; a < 4; ++a) scene.axes[a] = ScaleFor(extent[a], settings[a]);

  // A line read once stands when its buckets are fine enough for the axis.
  for (size_t i = 0; i < sources.size(); ++i) {
    Source& src = sources[i];
    if (!src.buckets) continue;
    const AxisScale& x = scene.axes[scene.series[i].xAxis];
    const double pixel = (x.hi - x.lo) / std::max(options.columns, 1);
    if (!x.log && src.buckets->width() <= pixel / 4) {
      src.kept = src.buckets->Points();
      src.held = true;
    }
    src.buckets.reset();
  }

  // Then what each file draws at the resolution.
  for (size_t i = 0; i < sources.size(); ++i) {
    PlotSeries& s = scene.series[i];
    Source& src = sources[i];
    if (!src.file) continue;
    const PixelMap map{&scene.axes[s.xAxis], &scene.axes[s.yAxis], std::max(options.columns, 1),
                       std::max(options.rows, 1)};
    const bool line = s.drawnAsLine();
    if (src.held) {
      PointSummary summary(map, line);
      summary.Take(src.kept);
      s.points = summary.Points();
      src.kept = {};
      continue;
    }
    const double size = static_cast<double>(src.file->size());
    StreamOutcome read = StreamPlotData(
        *src.file, src.request, [&] { return std::make_unique<PointSummary>(map, line); },
        job.Control(size, options.threads));
    if (stop(read, src)) return scene;
    NoteRead(s, src, read);
    if (std::unique_ptr<PointSummary> all = Joined<PointSummary>(read)) {
      s.points = all->Points();
      s.pointsRead = all->taken();
    }
  }

  for (int k = 1; k < addinrt::LegendStringTableView::kEntries; ++k) {
    const std::string text = Printable(segment.legendStringTable().entry(k).stringText());
    if (!text.empty()) scene.legendStrings.push_back(text);
  }

  if (segment.fitResult().fitKind() != addinrt::fit_kind::kNone) {
    std::string why;
    if (std::optional<FitFunction> f = FitFunctionOf(segment.fitResult(), &why)) {
      // Over the fitted entry's X range when the host knows which it was,
      // else over the data on the first X axis.
      const FittedEntry* fitted = options.fitted;
      const bool known = fitted && fitted->Describes(segment.fitResult()) && fitted->entry >= 1 &&
                         fitted->entry <= count && scene.series[static_cast<size_t>(fitted->entry - 1)].xAxis == 0;
      Extent x;
      for (size_t i = 0; i < sources.size(); ++i) {
        const PlotSeries& s = scene.series[i];
        if (known ? s.entry != fitted->entry : s.xAxis != 0) continue;
        x.Add(sources[i].ranges.xAll);
        // The range of a file read once for its points only.
        for (const PlotPoint& p : s.points) {
          if (p.valid) x.Add(p.x);
        }
      }
      FitCurve curve = SampleFit(*f, scene.axes[0], x, std::max(options.columns, 1));
      if (!curve.points.empty()) scene.fit = std::move(curve);
    } else {
      scene.fitNote = why;
    }
  }
  return scene;
}

}  // namespace graph
