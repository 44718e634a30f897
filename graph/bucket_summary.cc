#include "graph/bucket_summary.h"

#include <algorithm>
#include <future>
#include <optional>

#include "graph/start_job.h"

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

// Far more than log10 strays from rising, far less than a column.
constexpr double kLogSlack = 1e-9;

// Points read again that pay for a thread of their own.
constexpr int64_t kPointsAgainPerThread = 1 << 16;

}  // namespace

BucketRun::BucketRun(int64_t key, bool gapBefore, const PlotPoint& p, int64_t i, uint64_t from)
    : PointRun{key, gapBefore, p, p, p, p, i, i, i, i}, xLo(p.x), xHi(p.x), from(from) {}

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
  int lo = 1, hi = kWidest;          // too few, enough
  if (RunsAfter(1) <= most) hi = 1;  // the common case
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
    runs_.emplace_back(KeyOf(scaled), gapPending_, p, count_ + static_cast<int64_t>(k), kLocated ? lineStarts[k] : 0);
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
  runs_.reserve(runs_.size() + later.runs_.size());
  for (size_t k = 0; k < later.runs_.size(); ++k) {
    BucketRun run = later.runs_[k];
    if (k == 0) run.gapBefore = run.gapBefore || gapPending_;
    runs_.push_back(run);
  }
  later.runs_ = {};
  gapPending_ = later.runs_.empty() ? gapPending_ || later.gapPending_ : later.gapPending_;
  Compact();
  FitRuns(maxJoined_);
  // Not the room both took: a scene holds a summary per file until its axes are known.
  if (runs_.capacity() > runs_.size() + runs_.size() / 4 + 64) runs_.shrink_to_fit();
}

std::vector<PlotPoint> BucketSummary::Points() const {
  std::vector<PlotPoint> out;
  for (const BucketRun& run : runs_) run.AppendTo(out);
  return out;
}

RunPlace PlaceOf(const BucketRun& run, const PixelMap& map) {
  if (run.size() <= run.distinct()) return RunPlace::kKept;  // its four points are all of them
  // What an axis shows is every value, or (log) those above 0: the ends
  // of a range say it for all of it.
  if (!map.Column(run.xHi) || !map.Row(run.hi.y)) return RunPlace::kHidden;
  if (!map.Column(run.xLo) || !map.Row(run.lo.y)) return RunPlace::kAcross;
  // Columns rise with X, a log axis's within the last bits of log10: its
  // ends taken a little wider.
  const double wider = map.x->log ? kLogSlack : 0;
  const std::optional<double> left = map.Column(run.xLo * (1 - wider)), right = map.Column(run.xHi * (1 + wider));
  return map.ColumnOf(*left) == map.ColumnOf(*right) ? RunPlace::kKept : RunPlace::kAcross;
}

namespace {

// Run r across is read again in one range with the run before it: that
// one is across too, and r's lines follow its lines without a gap.
bool ReadWithTheOneBefore(const std::vector<BucketRun>& runs, const std::vector<RunPlace>& places, size_t r) {
  return r > 0 && places[r - 1] == RunPlace::kAcross && !runs[r].gapBefore && runs[r].from == runs[r - 1].to;
}

// Where the range read again from the run across `r` ends.
size_t AcrossEnd(const std::vector<BucketRun>& runs, const std::vector<RunPlace>& places, size_t r) {
  size_t end = r + 1;
  while (end < runs.size() && places[end] == RunPlace::kAcross && ReadWithTheOneBefore(runs, places, end)) ++end;
  return end;
}

std::vector<RunPlace> PlacesOf(const BucketSummary& buckets, const PixelMap& map) {
  std::vector<RunPlace> places;
  places.reserve(buckets.runs().size());
  for (const BucketRun& run : buckets.runs()) places.push_back(PlaceOf(run, map));
  return places;
}

RunsAcross Across(const std::vector<BucketRun>& runs, const std::vector<RunPlace>& places) {
  RunsAcross across;
  for (size_t r = 0; r < runs.size(); ++r) {
    if (places[r] != RunPlace::kAcross) continue;
    across.points += runs[r].size();
    if (!ReadWithTheOneBefore(runs, places, r)) ++across.ranges;
  }
  return across;
}

// The runs [from, to) into `out`, as SummariseRuns says.
util::Status SummariseStretch(const std::vector<BucketRun>& runs, const std::vector<RunPlace>& places, size_t from,
                              size_t to, const ReadLinesAgain& readAgain, PointSummary& out) {
  std::vector<PlotPoint> pending;
  auto flush = [&] {
    out.Take(pending);
    pending.clear();
  };
  for (size_t r = from; r < to;) {
    const BucketRun& run = runs[r];
    if (run.gapBefore) pending.push_back(PlotPoint{});
    if (places[r] != RunPlace::kAcross) {
      if (places[r] == RunPlace::kKept) {
        run.AppendPointsTo(pending);
      } else {
        pending.push_back(PlotPoint{});  // hidden
      }
      if (pending.size() >= 4096) flush();
      ++r;
      continue;
    }
    flush();
    const size_t end = std::min(AcrossEnd(runs, places, r), to);
    int64_t count = 0;
    for (size_t k = r; k < end; ++k) count += runs[k].size();
    RunAgain again(out);
    if (util::Status read = readAgain(run.from, runs[end - 1].to, count, again); !read.ok()) return read;
    if (again.all != count || again.valid != count) return util::Status::Error("changed while it was read");
    r = end;
  }
  flush();
  return {};
}

}  // namespace

RunsAcross CountAcross(const BucketSummary& buckets, const PixelMap& map) {
  return Across(buckets.runs(), PlacesOf(buckets, map));
}

util::Status SummariseRuns(const BucketSummary& buckets, const ReadLinesAgain& readAgain, PointSummary& out,
                           int threads) {
  const std::vector<BucketRun>& runs = buckets.runs();
  const std::vector<RunPlace> places = PlacesOf(buckets, out.map());
  const int64_t across = Across(runs, places).points;
  // Stretches of the runs with about as many points to read again each,
  // each into a summary of its own, joined in order.
  const int64_t parts = std::clamp<int64_t>(across / kPointsAgainPerThread, 1, std::max(threads, 1));
  std::vector<size_t> cuts = {0};
  int64_t seen = 0;
  for (size_t r = 0; r < runs.size() && static_cast<int64_t>(cuts.size()) < parts; ++r) {
    if (places[r] == RunPlace::kAcross) seen += runs[r].size();
    if (seen >= across * static_cast<int64_t>(cuts.size()) / parts) cuts.push_back(r + 1);
  }
  cuts.push_back(runs.size());
  std::vector<std::optional<PointSummary>> later(cuts.size() - 1);
  std::vector<util::Status> results(cuts.size() - 1);
  {
    std::vector<std::future<void>> running;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
      PointSummary* into = &out;
      if (k > 0) into = &later[k].emplace(out.map(), true);
      running.push_back(StartJob(
          [&, k, into] { results[k] = SummariseStretch(runs, places, cuts[k], cuts[k + 1], readAgain, *into); }));
    }
    for (std::future<void>& f : running) f.get();
  }
  for (const util::Status& result : results) {
    if (!result.ok()) return result;
  }
  for (size_t k = 1; k < later.size(); ++k) out.Append(*later[k]);
  return {};
}

}  // namespace graph
