#ifndef GRAPH_PLOT_SCENE_FIRST_PASS_H_
#define GRAPH_PLOT_SCENE_FIRST_PASS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "graph/bucket_summary.h"
#include "graph/plot_data.h"
#include "graph/plot_scene_ranges.h"
#include "graph/point_summary.h"

namespace graph {

// What the first reading of a file keeps besides its ranges, so that it
// need not be read again.
struct FirstPassPlan {
  // A line's points in buckets of X: the braille graph's nearest, or
  // located, so that the runs across a pixel column's edge can be read
  // again and the summary is exact.
  enum class Buckets { kNone, kNearest, kLocated };

  bool keep = false;  // its points, while there are few (a small file)
  Buckets buckets = Buckets::kNone;
  size_t locatedRuns = 0;  // the runs located buckets may keep, over all parts
  // A line whose X range is fixed: its summary at once, on this map.
  std::optional<PixelMap> summary;
  Windows windows;
};

// The first reading's sink for one part of a file: the ranges, the points
// while there are few, and what the plan asks for.
class FirstPassSink : public PointSink {
 public:
  static constexpr size_t kKeptPoints = size_t{1} << 17;  // held at most

  FirstPassSink(const FirstPassPlan& plan, size_t parts);
  void Take(std::span<const PlotPoint> points) override;
  void TakeFrom(std::span<const PlotPoint> points, std::span<const uint64_t> lineStarts) override;
  // Takes what the sink of the next part found.
  void Append(FirstPassSink& later);

  const Ranges& ranges() const { return ranges_; }
  // Every point's X range: `ranges().x` itself when the windows are open.
  const Extent& xAll() const { return windows_.open() ? ranges_.x : ranges_.xAll; }
  int64_t count() const { return count_; }
  // Every point, unless there were too many to keep.
  std::optional<std::vector<PlotPoint>> TakeKept();
  std::optional<BucketSummary>& buckets() { return buckets_; }
  std::optional<PointSummary>& summary() { return summary_; }

 private:
  void AddRanges(std::span<const PlotPoint> points);
  void Keep(std::span<const PlotPoint> points);

  Windows windows_;
  Ranges ranges_;
  int64_t count_ = 0;
  bool overflow_;
  std::vector<PlotPoint> kept_;
  std::optional<BucketSummary> buckets_;
  std::optional<PointSummary> summary_;
};

}  // namespace graph

#endif  // GRAPH_PLOT_SCENE_FIRST_PASS_H_
