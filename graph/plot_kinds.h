#ifndef GRAPH_PLOT_KINDS_H_
#define GRAPH_PLOT_KINDS_H_

#include <cstdint>

namespace graph {

// The host's 36 plot kinds (CALC's list, "A:直線" .. "j:横階段") by what
// is drawn: a line through the points in some form, or a mark at each.
enum class Shape {
  kLine,
  kPolygon,
  kSpline,
  kClosedSpline,
  kFunctionSpline,
  kBSpline,
  kClosedBSpline,
  kVerticalStep,
  kHorizontalStep,
  kPoint,
  kSmallCircle,
  kCircle,
  kDoubleCircle,
  kSquare,
  kDiamond,
  kTriangle,
  kInvertedTriangle,
  kCross,
  kX,
  kVerticalBar,
  kHorizontalBar,
};

// 実 (filled), 白 (white inside, covering what lies below) and 空 (the
// outline alone).
enum class Fill { kFilled, kWhite, kEmpty };

struct PlotKind {
  Shape shape = Shape::kLine;
  Fill fill = Fill::kFilled;
  bool line() const { return shape <= Shape::kHorizontalStep; }
  bool bar() const { return shape == Shape::kVerticalBar || shape == Shape::kHorizontalBar; }
};

// The kind of plotType 0..35; any other number is drawn as filled circles.
PlotKind PlotKindOf(int16_t plotType);

}  // namespace graph

#endif  // GRAPH_PLOT_KINDS_H_
