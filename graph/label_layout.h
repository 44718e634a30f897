#ifndef GRAPH_LABEL_LAYOUT_H_
#define GRAPH_LABEL_LAYOUT_H_

#include <span>
#include <vector>

namespace graph {

// A tick label along its axis, in the output's units (pixels or cells):
// the point it is placed at and how far it reaches before and after it.
struct LabelExtent {
  double at = 0, before = 0, after = 0;
};

// Which labels to show so that no two come closer than `gap`. Evenly
// stepped ticks keep every k-th from the first, for the smallest k that
// fits, so the labels stay evenly stepped; other ticks (a log axis) keep
// the first and the last, then each one that fits among those kept.
std::vector<bool> LabelsThatFit(std::span<const LabelExtent> labels, double gap, bool evenly);

}  // namespace graph

#endif  // GRAPH_LABEL_LAYOUT_H_
