#ifndef GRAPH_AXIS_SCALE_H_
#define GRAPH_AXIS_SCALE_H_

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace graph {

// One axis of the graph: its range, chosen from the data so that it starts
// and ends on a tick, and the ticks with their labels (graph/tick_labels.h).
struct AxisScale {
  bool log = false;
  double lo = 0, hi = 1;
  std::vector<double> ticks;
  std::vector<std::string> labels;  // one per tick: the tick less `offset`
  double offset = 0;
  std::string offsetLabel;         // "+1.7e9" once at the axis end; "" for none
  std::vector<double> minorTicks;  // unlabelled: 2..9 x 10^k on a log axis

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
// the smallest positive value as lo. Its labels are on decades and at
// fixed ends (and on 2 and 5 x 10^k when that leaves fewer than three),
// its minor ticks on the other multiples. Fixed ends are kept as they are, and
// a fixed step puts the ticks at the low end and its multiples of it; a
// fixed range that is empty or reversed (or not positive on a log axis),
// or a step that is not positive or gives more than 1000 ticks, is not
// taken.
AxisScale MakeAxisScale(double lo, double hi, bool log, const AxisLimits& limits = {});

// True when the limits fix both ends in a way MakeAxisScale takes, so the
// data is not needed for the range.
bool FixesRange(const AxisLimits& limits, bool log);

// The values an axis can show whatever the data: between the fixed ends
// MakeAxisScale takes (an end not fixed is open), and above 0 on a log
// axis. The other axis's range from the data counts only the points
// whose value here lies inside.
struct AxisWindow {
  double lo = -INFINITY, hi = INFINITY;
  bool positive = false;
  bool Holds(double v) const { return v >= lo && v <= hi && (!positive || v > 0); }
  bool open() const { return lo == -INFINITY && hi == INFINITY && !positive; }
};
AxisWindow WindowOf(const AxisLimits& limits, bool log);

}  // namespace graph

#endif  // GRAPH_AXIS_SCALE_H_
