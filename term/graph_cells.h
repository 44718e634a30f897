#ifndef TERM_GRAPH_CELLS_H_
#define TERM_GRAPH_CELLS_H_

#include <vector>

#include "graph/graph_view.h"
#include "term/screen_cells.h"

namespace term {

// The host's graph as terminal cells, for ScreenPainter: the braille and
// text glyphs in their PC-98 colours, double-width glyphs as their two
// halves.
std::vector<ScreenCell> GraphScreenCells(const graph::GraphView& graph);

}  // namespace term

#endif  // TERM_GRAPH_CELLS_H_
