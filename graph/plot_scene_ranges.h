#ifndef GRAPH_PLOT_SCENE_RANGES_H_
#define GRAPH_PLOT_SCENE_RANGES_H_

#include <algorithm>
#include <cmath>

#include "graph/axis_scale.h"
#include "graph/plot_data.h"
#include "graph/plot_scene.h"

namespace graph {

// Lowest and highest values, and the lowest above 0 for a log axis.
// Adding NaN changes nothing, so a reader's loop adds a value it does not
// want as NaN rather than branching on data whose signs mix.
struct Extent {
  double lo = INFINITY, hi = -INFINITY, loPositive = INFINITY;
  void Add(double v) {
    lo = std::min(lo, v), hi = std::max(hi, v);
    loPositive = std::min(loPositive, v > 0 ? v : INFINITY);
  }
  void Add(const Extent& e) {
    lo = std::min(lo, e.lo), hi = std::max(hi, e.hi);
    loPositive = std::min(loPositive, e.loPositive);
  }
};

// What a plot's axes can show whatever the data: each axis's range from
// the data counts the points the other axis shows.
struct Windows {
  AxisWindow x, y;
  bool open() const { return x.open() && y.open(); }
};

// The ranges of the points inside the windows, and the X range of every
// point (where the fit curve goes).
struct Ranges {
  Extent x, y, xAll;
  void Add(const PlotPoint& p, const Windows& w) {
    if (!p.valid) return;
    x.Add(w.y.Holds(p.y) ? p.x : NAN);
    y.Add(w.x.Holds(p.x) ? p.y : NAN);
    xAll.Add(p.x);
  }
  void Add(const Ranges& r) { x.Add(r.x), y.Add(r.y), xAll.Add(r.xAll); }
};

// The axis record fixes both ends: the data is not needed for its range.
inline bool Fixed(const AxisSetting& s) { return FixesRange(s.limits, s.log); }

inline Windows WindowsOf(const AxisSetting& x, const AxisSetting& y) {
  return {WindowOf(x.limits, x.log), WindowOf(y.limits, y.log)};
}

inline AxisScale ScaleFor(const Extent& e, const AxisSetting& s) {
  return MakeAxisScale(s.log ? e.loPositive : e.lo, e.hi, s.log, s.limits);
}

}  // namespace graph

#endif  // GRAPH_PLOT_SCENE_RANGES_H_
