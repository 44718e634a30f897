#include "term/graph_cells.h"

namespace term {

std::vector<ScreenCell> GraphScreenCells(const graph::GraphView& graph) {
  std::vector<ScreenCell> out;
  out.reserve(graph.cells.size());
  for (const graph::GraphCell& c : graph.cells) {
    ScreenCell cell;
    cell.span = c.span;
    cell.glyph = c.span == 0 ? "" : c.glyph;
    cell.style.color = static_cast<uint8_t>(c.colour & 7);
    out.push_back(std::move(cell));
  }
  return out;
}

}  // namespace term
