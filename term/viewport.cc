#include "term/viewport.h"

#include <algorithm>

namespace term {
namespace {

// The least move of `top` that shows [first, last] (its start when it is
// taller than the view).
int Reach(int top, int viewRows, int first, int last) {
  if (last - first + 1 > viewRows) return first;
  if (first < top) return first;
  if (last > top + viewRows - 1) return last - viewRows + 1;
  return top;
}

}  // namespace

int ViewportTop(int screenRows, int viewRows, const ViewportWants& wants) {
  if (viewRows >= screenRows) return 1;
  const int lastTop = screenRows - viewRows + 1;
  int top = lastTop;
  for (const RowSpan& span : {wants.parent, wants.window, RowSpan{wants.cursorRow, wants.cursorRow}}) {
    const int first = std::max(span.first, 1);
    const int last = std::min(span.last, screenRows);
    if (first <= last) top = Reach(top, viewRows, first, last);
  }
  return std::clamp(top, 1, lastTop);
}

}  // namespace term
