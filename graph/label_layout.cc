#include "graph/label_layout.h"

#include <algorithm>

namespace graph {
namespace {

bool Apart(const LabelExtent& a, const LabelExtent& b, double gap) {
  const LabelExtent& first = a.at <= b.at ? a : b;
  const LabelExtent& second = a.at <= b.at ? b : a;
  return first.at + first.after + gap <= second.at - second.before;
}

}  // namespace

std::vector<bool> LabelsThatFit(std::span<const LabelExtent> labels, double gap, bool evenly) {
  const size_t n = labels.size();
  std::vector<bool> shown(n, false);
  if (n == 0) return shown;
  if (evenly) {
    for (size_t stride = 1; stride <= n; ++stride) {
      bool fits = true;
      for (size_t i = stride; i < n && fits; i += stride) fits = Apart(labels[i - stride], labels[i], gap);
      if (fits || stride == n) {
        for (size_t i = 0; i < n; i += stride) shown[i] = true;
        return shown;
      }
    }
  }
  std::vector<size_t> kept = {0};
  if (n > 1 && Apart(labels[0], labels[n - 1], gap)) kept.push_back(n - 1);
  for (size_t i = 1; i + 1 < n; ++i) {
    if (std::all_of(kept.begin(), kept.end(), [&](size_t k) { return Apart(labels[k], labels[i], gap); })) {
      kept.push_back(i);
    }
  }
  for (size_t k : kept) shown[k] = true;
  return shown;
}

}  // namespace graph
