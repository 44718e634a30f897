#include "graph/point_summary.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace graph {
namespace {

constexpr int kMarkBorder = 3;

}  // namespace

std::optional<double> PixelMap::Column(double v) const {
  const double f = x->Fraction(v);
  if (std::isnan(f)) return std::nullopt;
  // On the hundredths of a pixel the SVG writes positions in, so a point
  // a rounding away from a column's edge falls where it is drawn.
  const double pixel = f * columns;
  return std::fabs(pixel) < 1e12 ? std::round(pixel * 100) / 100 : pixel;
}

std::optional<double> PixelMap::Row(double v) const {
  const double f = y->Fraction(v);
  if (std::isnan(f)) return std::nullopt;
  return (1 - f) * rows;
}

PointSummary::PointSummary(const PixelMap& map, bool line)
    : map_(map), line_(line),
      maxRuns_(std::max<size_t>(size_t{1} << 16, static_cast<size_t>(map.columns) * 32)) {
  if (!line_) {
    seen_.assign(static_cast<size_t>(map.columns + 2 * kMarkBorder) *
                     static_cast<size_t>(map.rows + 2 * kMarkBorder),
                 false);
  }
}

int PointSummary::ColumnOf(double pixel) const {
  if (pixel < 0) return -1;
  if (pixel >= map_.columns) return map_.columns;
  return static_cast<int>(pixel);
}

void PointSummary::Extend(Run& run, const PlotPoint& p, int64_t i) {
  if (run.iFirst < 0) {
    run.first = run.last = run.lo = run.hi = p;
    run.iFirst = run.iLast = run.iLo = run.iHi = i;
    return;
  }
  run.last = p, run.iLast = i;
  if (p.y < run.lo.y) run.lo = p, run.iLo = i;
  if (p.y > run.hi.y) run.hi = p, run.iHi = i;
}

void PointSummary::Join(Run& run, const Run& later) {
  if (later.iFirst < 0) return;
  if (run.iFirst < 0) {
    const bool gap = run.gapBefore;
    run = later;
    run.gapBefore = gap || later.gapBefore;
    return;
  }
  run.last = later.last, run.iLast = later.iLast;
  if (later.lo.y < run.lo.y) run.lo = later.lo, run.iLo = later.iLo;
  if (later.hi.y > run.hi.y) run.hi = later.hi, run.iHi = later.iHi;
}

void PointSummary::Add(const PlotPoint& p, int64_t i) {
  const std::optional<double> column = p.valid ? map_.Column(p.x) : std::nullopt;
  const std::optional<double> row = p.valid ? map_.Row(p.y) : std::nullopt;
  if (!column || !row) {
    gapPending_ = true;
    return;
  }
  const int c = ColumnOf(*column);
  if (byColumn_) {
    Extend(runs_[static_cast<size_t>(c + 1)], p, i);
    return;
  }
  if (runs_.empty() || gapPending_ || runs_.back().column != c) {
    Run run;
    run.column = c;
    run.gapBefore = gapPending_;
    runs_.push_back(run);
    gapPending_ = false;
  }
  Extend(runs_.back(), p, i);
  if (runs_.size() > maxRuns_) ToColumns();
}

void PointSummary::AddMark(const PlotPoint& p) {
  if (!p.valid) return;
  const std::optional<double> column = map_.Column(p.x), row = map_.Row(p.y);
  if (!column || !row) return;
  const double c = std::floor(*column) + kMarkBorder, r = std::floor(*row) + kMarkBorder;
  const int width = map_.columns + 2 * kMarkBorder, height = map_.rows + 2 * kMarkBorder;
  if (!(c >= 0 && c < width && r >= 0 && r < height)) return;
  const size_t at = static_cast<size_t>(r) * static_cast<size_t>(width) + static_cast<size_t>(c);
  if (seen_[at]) return;
  seen_[at] = true;
  marks_.push_back(p);
}

void PointSummary::ToColumns() {
  std::vector<Run> columns(static_cast<size_t>(map_.columns + 2));
  for (size_t c = 0; c < columns.size(); ++c) columns[c].column = static_cast<int>(c) - 1;
  for (const Run& run : runs_) Join(columns[static_cast<size_t>(run.column + 1)], run);
  for (Run& run : columns) run.gapBefore = false;
  runs_ = std::move(columns);
  byColumn_ = true;
}

void PointSummary::Take(std::span<const PlotPoint> points) {
  for (const PlotPoint& p : points) {
    if (line_) {
      Add(p, count_);
    } else {
      AddMark(p);
    }
    ++count_;
  }
}

void PointSummary::Append(PointSummary& later) {
  const int64_t offset = count_;
  count_ += later.count_;
  if (!line_) {
    for (const PlotPoint& p : later.marks_) AddMark(p);
    return;
  }
  for (Run& run : later.runs_) {
    if (run.iFirst < 0) continue;
    run.iFirst += offset, run.iLast += offset, run.iLo += offset, run.iHi += offset;
  }
  if (byColumn_ || later.byColumn_) {
    if (!byColumn_) ToColumns();
    if (!later.byColumn_) later.ToColumns();
    for (size_t c = 0; c < runs_.size(); ++c) Join(runs_[c], later.runs_[c]);
    return;
  }
  for (size_t k = 0; k < later.runs_.size(); ++k) {
    Run run = later.runs_[k];
    if (k == 0) run.gapBefore = run.gapBefore || gapPending_;
    if (!runs_.empty() && !run.gapBefore && runs_.back().column == run.column) {
      Join(runs_.back(), run);
    } else {
      runs_.push_back(run);
    }
  }
  gapPending_ = later.runs_.empty() ? gapPending_ || later.gapPending_ : later.gapPending_;
  if (runs_.size() > maxRuns_) ToColumns();
}

std::vector<PlotPoint> PointSummary::Points() const {
  if (!line_) return marks_;
  std::vector<PlotPoint> out;
  for (const Run& run : runs_) {
    if (run.iFirst < 0) continue;
    if (run.gapBefore && !out.empty()) out.push_back(PlotPoint{});
    std::array<std::pair<int64_t, const PlotPoint*>, 4> kept = {{
        {run.iFirst, &run.first}, {run.iLo, &run.lo}, {run.iHi, &run.hi}, {run.iLast, &run.last}}};
    std::sort(kept.begin(), kept.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    int64_t last = -1;
    for (const auto& [i, p] : kept) {
      if (i == last) continue;
      out.push_back(*p);
      last = i;
    }
  }
  return out;
}

}  // namespace graph
