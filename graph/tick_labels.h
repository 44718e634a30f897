#ifndef GRAPH_TICK_LABELS_H_
#define GRAPH_TICK_LABELS_H_

#include <span>
#include <string>
#include <vector>

namespace graph {

// The text of an axis's ticks: the SVG and the braille graph both write
// exactly these.
struct TickText {
  std::vector<std::string> labels;  // one per tick: what the tick is, less `offset`
  double offset = 0;
  std::string offsetLabel;  // "+1.7e9", shown once at the axis end; "" when offset is 0
};

// Labels for the ticks of a linear axis, `step` apart: each with the
// fewest digits that still tell it from its neighbours and read back as
// its own value (within a thousandth of the step). Values between 1e-3
// and 1e5 are plain decimals with as many decimals each, others
// e-notation ("2e5", "1.5e-9"). When the ticks share four leading digits
// or more, a round offset (RoundOffset) is taken off them and shown once.
TickText LinearTickText(std::span<const double> ticks, double step);

// The shortest label that reads back within `tolerance` of v, in the
// same two forms.
std::string ShortestLabel(double v, double tolerance);

// A round number near the values in [lo, hi] that leaves few digits when
// taken off them, or 0 when they need none: when they share fewer than
// four leading digits (or 0 lies among them).
double RoundOffset(double lo, double hi);

// The offset as the axis shows it: its sign, then the shortest exact form.
std::string OffsetLabel(double offset);

}  // namespace graph

#endif  // GRAPH_TICK_LABELS_H_
