#ifndef GRAPH_BUCKET_SUMMARY_H_
#define GRAPH_BUCKET_SUMMARY_H_

#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "graph/plot_data.h"
#include "graph/point_summary.h"
#include "util/status.h"

namespace graph {

// A run of a BucketSummary. Taken with its lines' starts (TakeFrom), it
// also knows the X range of all its points and the bytes of the file its
// lines lie in, [from, to), so that a run that turns out to cross a pixel
// column's edge can be read again.
struct BucketRun : PointRun {
  static constexpr uint64_t kOpen = UINT64_MAX;  // up to the end of what was read
  double xLo = 0, xHi = 0;
  uint64_t from = 0, to = kOpen;

  BucketRun() = default;
  // Point i alone, its line starting at `from`.
  BucketRun(int64_t key, bool gapBefore, const PlotPoint& p, int64_t i, uint64_t from);
  void Join(const BucketRun& later);
};

// A line's points before the axes are known: runs of consecutive points
// in one bucket of X, the buckets a power of two wide and widened whenever
// the runs grow past `maxRuns` (`maxJoined` once the summaries of a file's
// parts are joined). Its points, summarised again by a PointSummary once
// the axes are known, draw within a bucket's width of what every point
// would: the nearest for a graph that is read only once. Taken with the
// lines' starts, SummariseRuns makes the same summary exact.
class BucketSummary : public PointSink {
 public:
  explicit BucketSummary(size_t maxRuns = 8192, size_t maxJoined = 0);  // 0: maxRuns
  void Take(std::span<const PlotPoint> points) override;
  void TakeFrom(std::span<const PlotPoint> points, std::span<const uint64_t> lineStarts) override;
  void Append(BucketSummary& later);
  std::vector<PlotPoint> Points() const;
  const std::vector<BucketRun>& runs() const { return runs_; }
  int64_t taken() const { return count_; }
  // How wide its buckets have become; 0 before any point.
  double width() const { return haveWidth_ ? std::ldexp(1.0, exponent_) : 0; }
  // No width of bucket holds the points in `maxRuns` (runs apart by gaps,
  // or X back and forth across 0, more than that many): the runs are gone.
  bool lost() const { return lost_; }

 private:
  static constexpr double kMostScaled = 0x1p62;  // keys stay int64
  static int64_t KeyOf(double scaled);
  template <bool kLocated>
  void Add(std::span<const PlotPoint> points, const uint64_t* lineStarts);
  template <bool kLocated>
  size_t Extend(BucketRun& run, std::span<const PlotPoint> points, size_t k) const;
  void Start(double x);
  void SetExponent(int exponent);
  double Scaled(double x) const;  // x in bucket widths
  static int64_t Shifted(int64_t key, int by);
  void Widen(int by);
  void Compact();
  size_t RunsAfter(int by) const;  // were the buckets widened by `by`
  void FitRuns(size_t most);

  size_t maxRuns_, maxJoined_;
  bool haveWidth_ = false;
  int exponent_ = 0;  // buckets are 2^exponent wide
  double scale_ = 1;  // 2^-exponent, or 0 where that is no normal double
  int64_t count_ = 0;
  bool gapPending_ = false;
  bool lost_ = false;
  uint64_t firstStart_ = BucketRun::kOpen;  // where its first point's line starts
  std::vector<BucketRun> runs_;
};

// Where a run's points fall at a map's resolution, for a line.
enum class RunPlace {
  kKept,    // its four points draw what all would: they are all, or all lie in one column
  kHidden,  // none shown (0 or below on a log axis): a gap
  kAcross,  // across a column's edge, or partly shown: only all its points draw it
};
RunPlace PlaceOf(const BucketRun& run, const PixelMap& map);

// The points of the runs that lie across, and the ranges of the file
// they are read again in (runs next to each other in one).
struct RunsAcross {
  int64_t points = 0, ranges = 0;
};
RunsAcross CountAcross(const BucketSummary& buckets, const PixelMap& map);

// Gives `out` what a located summary's points draw at its map, exactly
// what every point would give it: the runs kept as their four points, the
// hidden ones as gaps, and the runs across read again, `count` points
// from the bytes [from, to) into the sink `readAgain` is handed, on up to
// `threads` threads at once. A range read again that does not give its
// points (the file changed) fails.
using ReadLinesAgain = std::function<util::Status(uint64_t from, uint64_t to, int64_t count, PointSink& into)>;
util::Status SummariseRuns(const BucketSummary& buckets, const ReadLinesAgain& readAgain, PointSummary& out,
                           int threads = 1);

}  // namespace graph

#endif  // GRAPH_BUCKET_SUMMARY_H_
