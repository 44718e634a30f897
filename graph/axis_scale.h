#ifndef GRAPH_AXIS_SCALE_H_
#define GRAPH_AXIS_SCALE_H_

#include <optional>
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
  // The value at a fraction: Fraction's inverse.
  double ValueAt(double fraction) const;
};

// What an axis record fixes: its low end, high end and tick step; what
// is not fixed comes from the data.
struct AxisLimits {
  std::optional<double> lo, hi, step;
};

// The scale for values in [lo, hi] (lo > hi when there are none). A log
// scale covers whole decades and looks only at positive values; give it
// the smallest positive value as lo. Fixed ends are kept as they are, and
// a fixed step puts the ticks at the low end and its multiples of it; a
// fixed range that is empty or reversed (or not positive on a log axis),
// or a step that is not positive or gives more than 1000 ticks, is not
// taken.
AxisScale MakeAxisScale(double lo, double hi, bool log, const AxisLimits& limits = {});

// True when the limits fix both ends in a way MakeAxisScale takes, so the
// data is not needed for the range.
bool FixesRange(const AxisLimits& limits, bool log);

}  // namespace graph

#endif  // GRAPH_AXIS_SCALE_H_
