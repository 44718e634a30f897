#ifndef GRAPH_AXIS_SCALE_H_
#define GRAPH_AXIS_SCALE_H_

#include <string>
#include <vector>

namespace graph {

// One axis of the graph: its range, chosen from the data so that it starts
// and ends on a tick, and the ticks with their labels.
struct AxisScale {
  bool log = false;
  double lo = 0, hi = 1;
  std::vector<double> ticks;
  std::vector<std::string> labels;  // one per tick, in plain decimal or e-notation

  // Where v lies from lo (0) to hi (1); NaN where the axis cannot show it
  // (zero or a negative value on a logarithmic axis).
  double Fraction(double v) const;
};

// The scale for values in [lo, hi] (lo > hi when there are none). A log
// scale covers whole decades and looks only at positive values; give it
// the smallest positive value as lo.
AxisScale MakeAxisScale(double lo, double hi, bool log);

}  // namespace graph

#endif  // GRAPH_AXIS_SCALE_H_
