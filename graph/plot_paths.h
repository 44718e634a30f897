#ifndef GRAPH_PLOT_PATHS_H_
#define GRAPH_PLOT_PATHS_H_

#include <optional>
#include <vector>

#include "graph/plot_kinds.h"

namespace graph {

// A position on the output, in its pixels (SVG) or dots (braille).
struct Pixel {
  double x = 0, y = 0;
  bool operator==(const Pixel&) const = default;
};
using Path = std::vector<Pixel>;

// A position for a point however far outside the output it lies (an
// infinity too): past a million pixels every one stands for the farther
// ones, so that the paths through it and their clipping stay finite.
inline Pixel FarPixel(double x, double y) {
  constexpr double kFar = 1e6;
  return {x < -kFar ? -kFar : x > kFar ? kFar : x, y < -kFar ? -kFar : y > kFar ? kFar : y};
}

// The paths a line kind draws through the points in their order, each
// unbroken run (between nullopts) on its own: straight segments, the run
// closed (polygon), interpolating splines through the points (open,
// closed, or as a function of X taken in order of X, without overshoot),
// cubic B-splines with the points as control points (open with fixed
// ends, or closed), and steps (vertical first, or horizontal first).
// Runs denser than `denseFrom` points are drawn straight: at that
// density a curve through them looks the same.
std::vector<Path> LinePaths(Shape shape, const std::vector<std::optional<Pixel>>& points, size_t denseFrom = 4096);

// The parts of the paths inside the box [left, right] x [top, bottom].
struct Box {
  double left, top, right, bottom;
};
std::vector<Path> ClipPaths(const std::vector<Path>& paths, const Box& box);

}  // namespace graph

#endif  // GRAPH_PLOT_PATHS_H_
