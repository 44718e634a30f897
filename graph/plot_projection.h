#ifndef GRAPH_PLOT_PROJECTION_H_
#define GRAPH_PLOT_PROJECTION_H_

#include <optional>
#include <vector>

#include "graph/axis_scale.h"
#include "graph/plot_data.h"
#include "graph/plot_paths.h"

namespace graph {

// The plot area on an output, in the output's units: the SVG's pixels,
// or the braille graph's dots from the first to the last. A value's place
// along an axis runs from the left edge across the width, and from the
// bottom (top + height) up.
struct PlotArea {
  double left = 0, top = 0, width = 1, height = 1;
  double X(const AxisScale& axis, double v) const { return left + axis.Fraction(v) * width; }
  double Y(const AxisScale& axis, double v) const { return top + (1 - axis.Fraction(v)) * height; }
};

// A plot's points on the area, by the axes it is on: what the SVG and the
// braille graph both draw from.
struct Projection {
  PlotArea area;
  const AxisScale* x = nullptr;
  const AxisScale* y = nullptr;

  // Each point's place, far ones pulled in (FarPixel); nullopt for a gap
  // or a value its axis cannot show.
  std::vector<std::optional<Pixel>> Pixels(const std::vector<PlotPoint>& points) const;
  // Where a bar starts: at 0 when its value axis (Y for a vertical bar)
  // shows 0, else at the axis's low end (always on a log axis).
  double BarBase(bool vertical) const;
};

}  // namespace graph

#endif  // GRAPH_PLOT_PROJECTION_H_
