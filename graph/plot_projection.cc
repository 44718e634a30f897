#include "graph/plot_projection.h"

#include <cmath>

namespace graph {

std::vector<std::optional<Pixel>> Projection::Pixels(const std::vector<PlotPoint>& points) const {
  std::vector<std::optional<Pixel>> out;
  out.reserve(points.size());
  for (const PlotPoint& p : points) {
    const double px = p.valid ? area.X(*x, p.x) : NAN, py = p.valid ? area.Y(*y, p.y) : NAN;
    if (std::isnan(px) || std::isnan(py)) {
      out.push_back(std::nullopt);
    } else {
      out.push_back(FarPixel(px, py));
    }
  }
  return out;
}

double Projection::BarBase(bool vertical) const {
  const AxisScale& a = vertical ? *y : *x;
  const double zero = !a.log && a.lo <= 0 && a.hi >= 0 ? a.Fraction(0) : 0;
  return vertical ? area.top + (1 - zero) * area.height : area.left + zero * area.width;
}

}  // namespace graph
