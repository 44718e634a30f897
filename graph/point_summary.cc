#include "graph/point_summary.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace graph {
namespace {

constexpr int kMarkBorder = 3;

// std::round for |v| < 2^52, without a call into the library: every point
// of a summary passes here.
double RoundHalfAway(double v) {
  const double whole = static_cast<double>(static_cast<int64_t>(v));
  const double part = v - whole;  // exact
  return part >= 0.5 ? whole + 1 : part <= -0.5 ? whole - 1 : whole;
}

// Point i in `key`: the last run grows, or a new one starts (after the gap
// that is pending, if one is).
void AddToRuns(std::vector<PointRun>& runs, bool& gapPending, int64_t key, const PlotPoint& p, int64_t i) {
  if (runs.empty() || gapPending || runs.back().key != key) {
    PointRun run;
    run.key = key;
    run.gapBefore = gapPending;
    runs.push_back(run);
    gapPending = false;
  }
  runs.back().Extend(p, i);
}

}  // namespace

std::optional<double> PixelMap::Column(double v) const {
  const double f = x->Fraction(v);
  if (std::isnan(f)) return std::nullopt;
  // On the hundredths of a pixel the SVG writes positions in, so a point
  // a rounding away from a column's edge falls where it is drawn.
  const double pixel = f * columns;
  return std::fabs(pixel) < 1e12 ? RoundHalfAway(pixel * 100) / 100 : pixel;
}

std::optional<double> PixelMap::Row(double v) const {
  const double f = y->Fraction(v);
  if (std::isnan(f)) return std::nullopt;
  return (1 - f) * rows;
}

PointSummary::PointSummary(const PixelMap& map, bool line)
    : map_(map), line_(line), maxRuns_(std::max<size_t>(size_t{1} << 13, static_cast<size_t>(map.columns) * 16)) {
  if (!line_) {
    seen_.assign(static_cast<size_t>(map.columns + 2 * kMarkBorder) * static_cast<size_t>(map.rows + 2 * kMarkBorder),
                 false);
  }
}

void PointRun::Extend(const PlotPoint& p, int64_t i) {
  if (empty()) {
    first = last = lo = hi = p;
    iFirst = iLast = iLo = iHi = i;
    return;
  }
  last = p, iLast = i;
  if (p.y < lo.y) lo = p, iLo = i;
  if (p.y > hi.y) hi = p, iHi = i;
}

void PointRun::Join(const PointRun& later) {
  if (later.empty()) return;
  if (empty()) {
    const bool gap = gapBefore;
    *this = later;
    gapBefore = gap || later.gapBefore;
    return;
  }
  last = later.last, iLast = later.iLast;
  if (later.lo.y < lo.y) lo = later.lo, iLo = later.iLo;
  if (later.hi.y > hi.y) hi = later.hi, iHi = later.iHi;
}

void PointRun::Shift(int64_t by) {
  if (empty()) return;
  iFirst += by, iLast += by, iLo += by, iHi += by;
}

void PointRun::AppendTo(std::vector<PlotPoint>& out) const {
  if (empty()) return;
  if (gapBefore && !out.empty()) out.push_back(PlotPoint{});
  AppendPointsTo(out);
}

int64_t PointRun::distinct() const {
  if (empty()) return 0;
  std::array<int64_t, 4> at = {iFirst, iLo, iHi, iLast};
  std::sort(at.begin(), at.end());
  return static_cast<int64_t>(std::unique(at.begin(), at.end()) - at.begin());
}

void PointRun::AppendPointsTo(std::vector<PlotPoint>& out) const {
  if (empty()) return;
  std::array<std::pair<int64_t, const RunPoint*>, 4> kept = {
      {{iFirst, &first}, {iLo, &lo}, {iHi, &hi}, {iLast, &last}}};
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  int64_t previous = -1;
  for (const auto& [i, p] : kept) {
    if (i == previous) continue;
    out.push_back(p->point());
    previous = i;
  }
}

void PointSummary::Add(const PlotPoint& p, int64_t i) {
  const std::optional<double> column = p.valid ? map_.Column(p.x) : std::nullopt;
  const std::optional<double> row = p.valid ? map_.Row(p.y) : std::nullopt;
  if (!column || !row) {
    gapPending_ = true;
    return;
  }
  const int c = map_.ColumnOf(*column);
  if (byColumn_) {
    runs_[static_cast<size_t>(c + 1)].Extend(p, i);
    return;
  }
  AddToRuns(runs_, gapPending_, c, p, i);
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
  for (size_t c = 0; c < columns.size(); ++c) columns[c].key = static_cast<int64_t>(c) - 1;
  for (const Run& run : runs_) columns[static_cast<size_t>(run.key + 1)].Join(run);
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
  for (Run& run : later.runs_) run.Shift(offset);
  if (byColumn_ || later.byColumn_) {
    if (!byColumn_) ToColumns();
    if (!later.byColumn_) later.ToColumns();
    for (size_t c = 0; c < runs_.size(); ++c) runs_[c].Join(later.runs_[c]);
    return;
  }
  for (size_t k = 0; k < later.runs_.size(); ++k) {
    Run run = later.runs_[k];
    if (k == 0) run.gapBefore = run.gapBefore || gapPending_;
    if (!runs_.empty() && !run.gapBefore && runs_.back().key == run.key) {
      runs_.back().Join(run);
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
  for (const Run& run : runs_) run.AppendTo(out);
  return out;
}

}  // namespace graph
