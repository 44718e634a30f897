#ifndef GRAPH_POINT_SUMMARY_H_
#define GRAPH_POINT_SUMMARY_H_

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "graph/axis_scale.h"
#include "graph/plot_data.h"

namespace graph {

// The output's pixels over the plot area: column 0 at the left, row 0 at
// the top.
struct PixelMap {
  const AxisScale* x = nullptr;
  const AxisScale* y = nullptr;
  int columns = 1, rows = 1;
  // The pixel of a value, or nullopt where its axis cannot show it (0 or
  // below on a logarithmic axis). Unclamped: outside the area it is below
  // 0 or at least columns (rows).
  std::optional<double> Column(double v) const;
  std::optional<double> Row(double v) const;
  // The column a pixel lies in: -1 left of the area, `columns` right of it.
  int ColumnOf(double pixel) const {
    if (pixel < 0) return -1;
    if (pixel >= columns) return columns;
    return static_cast<int>(pixel);
  }
};

// A point a run keeps: always one with an X and a Y.
struct RunPoint {
  double x = 0, y = 0;
  RunPoint() = default;
  RunPoint(const PlotPoint& p) : x(p.x), y(p.y) {}  // NOLINT: a valid point
  PlotPoint point() const { return {x, y, true}; }
};

// A run of consecutive points in one column or bucket, as its first,
// lowest, highest and last point and their places in the stream.
struct PointRun {
  int64_t key = 0;  // the column or bucket
  bool gapBefore = false;
  RunPoint first, last, lo, hi;
  int64_t iFirst = -1, iLast = 0, iLo = 0, iHi = 0;

  bool empty() const { return iFirst < 0; }
  void Extend(const PlotPoint& p, int64_t i);
  void Join(const PointRun& later);
  void Shift(int64_t by);  // the places, for a stream that comes later
  // Its points in their order, after a gap when it has one and `out` has points.
  void AppendTo(std::vector<PlotPoint>& out) const;
  // Its points alone.
  void AppendPointsTo(std::vector<PlotPoint>& out) const;
  int64_t size() const { return empty() ? 0 : iLast - iFirst + 1; }  // the points it stands for
  int64_t distinct() const;  // of its four points, those that are not the same point
};

// Keeps of a stream of points what draws the same picture at the map's
// resolution, however many points come. For a line: each run of
// consecutive points in one pixel column becomes its first, lowest,
// highest and last point, in their order (the columns left and right of
// the area count as one column each), and gaps stay gaps. A line whose X
// goes back and forth so often that its runs would not fit in memory is
// kept per column instead, drawn from left to right. For marks: the first
// point in each pixel (the area and a 3-pixel border), one mark each.
class PointSummary : public PointSink {
 public:
  PointSummary(const PixelMap& map, bool line);
  void Take(std::span<const PlotPoint> points) override;
  // Takes the summary of the points that follow ours in the file.
  void Append(PointSummary& later);
  // In drawing order; an invalid point is a gap.
  std::vector<PlotPoint> Points() const;
  int64_t taken() const { return count_; }
  const PixelMap& map() const { return map_; }

 private:
  using Run = PointRun;
  void Add(const PlotPoint& p, int64_t i);
  void AddMark(const PlotPoint& p);
  void ToColumns();

  PixelMap map_;
  bool line_;
  int64_t count_ = 0;
  // Lines.
  std::vector<Run> runs_;  // by column (index column + 1) once byColumn_
  bool gapPending_ = false;
  bool byColumn_ = false;
  size_t maxRuns_;
  // Marks.
  std::vector<bool> seen_;
  std::vector<PlotPoint> marks_;
};

}  // namespace graph

#endif  // GRAPH_POINT_SUMMARY_H_
