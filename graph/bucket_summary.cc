#include "graph/bucket_summary.h"

#include <algorithm>

namespace graph {
namespace {

// Passes a run's points read again on to the summary, counting them.
class RunAgain : public PointSink {
 public:
  explicit RunAgain(PointSummary& out) : out_(out) {}
  void Take(std::span<const PlotPoint> points) override {
    for (const PlotPoint& p : points) valid += p.valid ? 1 : 0;
    all += static_cast<int64_t>(points.size());
    out_.Take(points);
  }
  int64_t all = 0, valid = 0;

 private:
  PointSummary& out_;
};

// A hundredth of a pixel either way: a log axis's log10 need not rise in
// every last bit, and the summary's columns are on hundredths.
constexpr double kColumnSlack = 0.01;

}  // namespace

void BucketRun::Join(const BucketRun& later) {
  PointRun::Join(later);
  xLo = std::min(xLo, later.xLo);
  xHi = std::max(xHi, later.xHi);
  to = later.to;
}

BucketSummary::BucketSummary(size_t maxRuns, size_t maxJoined)
    : maxRuns_(maxRuns), maxJoined_(maxJoined == 0 ? maxRuns : maxJoined) {}

void BucketSummary::SetExponent(int exponent) {
  exponent_ = exponent;
  scale_ = std::ldexp(1.0, -exponent_);
  if (!std::isnormal(scale_)) scale_ = 0;  // beyond a double's exponents: ldexp each time
}

double BucketSummary::Scaled(double x) const { return scale_ != 0 ? x * scale_ : std::ldexp(x, -exponent_); }

void BucketSummary::Start(double x) {
  // A start far finer than any graph's pixel; widened as the points need.
  haveWidth_ = true;
  runs_.reserve(maxRuns_ + 1);
  SetExponent((x == 0 ? -1000 : std::ilogb(x)) - 40);
}

int64_t BucketSummary::Shifted(int64_t key, int by) { return by >= 63 ? (key < 0 ? -1 : 0) : key >> by; }

void BucketSummary::Widen(int by) {
  SetExponent(exponent_ + by);
  for (BucketRun& run : runs_) run.key = Shifted(run.key, by);
  Compact();
}

void BucketSummary::Compact() {
  size_t kept = 0;
  for (size_t i = 0; i < runs_.size(); ++i) {
    if (kept > 0 && !runs_[i].gapBefore && runs_[kept - 1].key == runs_[i].key) {
      runs_[kept - 1].Join(runs_[i]);
    } else {
      if (kept != i) runs_[kept] = runs_[i];
      ++kept;
    }
  }
  runs_.resize(kept);
}

size_t BucketSummary::RunsAfter(int by) const {
  size_t runs = 0;
  int64_t previous = 0;
  for (size_t i = 0; i < runs_.size(); ++i) {
    const int64_t key = Shifted(runs_[i].key, by);
    if (i == 0 || runs_[i].gapBefore || key != previous) ++runs;
    previous = key;
  }
  return runs;
}

// As many widenings by one as it takes, made at once: the fewest that
// leave at most `most` runs (their count only falls as the buckets
// widen). None may: runs apart by gaps, or X back and forth across 0.
void BucketSummary::FitRuns(size_t most) {
  if (runs_.size() <= most) return;
  constexpr int kWidest = 64;  // every key -1 or 0
  if (RunsAfter(kWidest) > most) {
    lost_ = true;
    runs_ = {};
    return;
  }
  int lo = 0, hi = kWidest;  // too few, enough
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    (RunsAfter(mid) <= most ? hi : lo) = mid;
  }
  Widen(hi);
}

int64_t BucketSummary::KeyOf(double scaled) {
  const int64_t key = static_cast<int64_t>(scaled);  // towards 0, then down: the floor
  return static_cast<double>(key) > scaled ? key - 1 : key;
}

// The points from k on that lie in `run`'s bucket, taken with the run's
// extremes in registers (a line's next point in the same bucket is the
// common case); answers where they end.
template <bool kLocated>
size_t BucketSummary::Extend(BucketRun& run, std::span<const PlotPoint> points, size_t k) const {
  double loY = run.lo.y, hiY = run.hi.y, xLo = run.xLo, xHi = run.xHi;
  size_t kLo = SIZE_MAX, kHi = SIZE_MAX, j = k;
  for (; j < points.size(); ++j) {
    const PlotPoint& p = points[j];
    if (!p.valid) break;
    const double scaled = Scaled(p.x);
    if (!(std::fabs(scaled) < kMostScaled) || KeyOf(scaled) != run.key) break;
    if (p.y < loY) loY = p.y, kLo = j;
    if (p.y > hiY) hiY = p.y, kHi = j;
    if constexpr (kLocated) xLo = std::min(xLo, p.x), xHi = std::max(xHi, p.x);
  }
  if (j == k) return k;
  run.last = points[j - 1], run.iLast = count_ + static_cast<int64_t>(j - 1);
  if (kLo != SIZE_MAX) run.lo = points[kLo], run.iLo = count_ + static_cast<int64_t>(kLo);
  if (kHi != SIZE_MAX) run.hi = points[kHi], run.iHi = count_ + static_cast<int64_t>(kHi);
  if constexpr (kLocated) run.xLo = xLo, run.xHi = xHi;
  return j;
}

// The points in their order: a stretch in the last run's bucket extends
// it, any other point starts a run. Located: the X ranges and the lines'
// bytes too.
template <bool kLocated>
void BucketSummary::Add(std::span<const PlotPoint> points, const uint64_t* lineStarts) {
  if (lost_) {
    count_ += static_cast<int64_t>(points.size());
    return;
  }
  if (kLocated && count_ == 0 && !points.empty()) firstStart_ = lineStarts[0];
  size_t k = 0;
  while (k < points.size()) {
    if (!gapPending_ && !runs_.empty()) {
      k = Extend<kLocated>(runs_.back(), points, k);
      if (k == points.size()) break;
    }
    const PlotPoint p = points[k];
    if (!p.valid) {
      if (kLocated && !gapPending_ && !runs_.empty()) runs_.back().to = lineStarts[k];
      gapPending_ = true;
      ++k;
      continue;
    }
    if (!haveWidth_) Start(p.x);
    double scaled = Scaled(p.x);
    if (!(std::fabs(scaled) < kMostScaled)) {
      do {
        Widen(1);
        scaled = Scaled(p.x);
      } while (!(std::fabs(scaled) < kMostScaled));
      continue;  // the last run's bucket may hold it now
    }
    if (kLocated && !gapPending_ && !runs_.empty()) runs_.back().to = lineStarts[k];
    const int64_t i = count_ + static_cast<int64_t>(k);
    BucketRun& added = runs_.emplace_back();
    added.key = KeyOf(scaled);
    added.gapBefore = gapPending_;
    added.first = added.last = added.lo = added.hi = p;
    added.iFirst = added.iLast = added.iLo = added.iHi = i;
    if constexpr (kLocated) added.xLo = added.xHi = p.x, added.from = lineStarts[k];
    gapPending_ = false;
    ++k;
    FitRuns(maxRuns_);
    if (lost_) break;
  }
  count_ += static_cast<int64_t>(points.size());
}

void BucketSummary::Take(std::span<const PlotPoint> points) { Add<false>(points, nullptr); }

void BucketSummary::TakeFrom(std::span<const PlotPoint> points, std::span<const uint64_t> lineStarts) {
  Add<true>(points, lineStarts.data());
}

void BucketSummary::Append(BucketSummary& later) {
  if (lost_ || later.lost_) {
    count_ += later.count_;
    lost_ = true;
    runs_ = {};
    return;
  }
  if (later.count_ > 0) {
    if (!runs_.empty() && runs_.back().to == BucketRun::kOpen) runs_.back().to = later.firstStart_;
    if (count_ == 0) firstStart_ = later.firstStart_;
  }
  for (BucketRun& run : later.runs_) run.Shift(count_);
  count_ += later.count_;
  if (later.haveWidth_) {
    if (!haveWidth_) {
      haveWidth_ = true;
      SetExponent(later.exponent_);
    }
    if (later.exponent_ > exponent_) Widen(later.exponent_ - exponent_);
    if (exponent_ > later.exponent_) later.Widen(exponent_ - later.exponent_);
  }
  for (size_t k = 0; k < later.runs_.size(); ++k) {
    BucketRun run = later.runs_[k];
    if (k == 0) run.gapBefore = run.gapBefore || gapPending_;
    runs_.push_back(run);
  }
  gapPending_ = later.runs_.empty() ? gapPending_ || later.gapPending_ : later.gapPending_;
  Compact();
  FitRuns(maxJoined_);
}

std::vector<PlotPoint> BucketSummary::Points() const {
  std::vector<PlotPoint> out;
  for (const BucketRun& run : runs_) run.AppendTo(out);
  return out;
}

RunPlace PlaceOf(const BucketRun& run, const PixelMap& map) {
  // What an axis shows is every value, or (log) those above 0: the ends
  // of a range say it for all of it.
  const std::optional<double> left = map.Column(run.xLo), right = map.Column(run.xHi);
  if (!right || !map.Row(run.hi.y)) return RunPlace::kHidden;
  if (!left || !map.Row(run.lo.y)) return RunPlace::kAcross;
  return map.ColumnOf(*left - kColumnSlack) == map.ColumnOf(*right + kColumnSlack) ? RunPlace::kOneColumn
                                                                                    : RunPlace::kAcross;
}

RunsAcross CountAcross(const BucketSummary& buckets, const PixelMap& map) {
  RunsAcross across;
  for (const BucketRun& run : buckets.runs()) {
    if (PlaceOf(run, map) != RunPlace::kAcross) continue;
    across.points += run.size();
    ++across.runs;
  }
  return across;
}

util::Status SummariseRuns(const BucketSummary& buckets, const ReadRunAgain& readAgain, PointSummary& out) {
  std::vector<PlotPoint> pending;
  auto flush = [&] {
    out.Take(pending);
    pending.clear();
  };
  for (const BucketRun& run : buckets.runs()) {
    if (run.gapBefore) pending.push_back(PlotPoint{});
    switch (PlaceOf(run, out.map())) {
      case RunPlace::kOneColumn:
        run.AppendPointsTo(pending);
        break;
      case RunPlace::kHidden:
        pending.push_back(PlotPoint{});
        break;
      case RunPlace::kAcross: {
        flush();
        RunAgain again(out);
        if (util::Status read = readAgain(run, again); !read.ok()) return read;
        if (again.all != run.size() || again.valid != run.size()) {
          return util::Status::Error("changed while it was read");
        }
        break;
      }
    }
    if (pending.size() >= 4096) flush();
  }
  flush();
  return {};
}

}  // namespace graph
