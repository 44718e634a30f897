#ifndef GRAPH_GRAPH_VIEW_H_
#define GRAPH_GRAPH_VIEW_H_

#include <cstdint>
#include <string>
#include <vector>

#include "graph/plot_scene.h"

namespace graph {

// One terminal cell of the graph. A double-width glyph is its left cell
// (span 2) and a right cell of span 0 drawn with it.
struct GraphCell {
  std::string glyph = " ";  // UTF-8, never a control character
  uint8_t colour = 7;       // PC-98 colour by its GRB bits: blue 1, red 2, green 4; 7 white
  uint8_t span = 1;
};

// The graph for a terminal: the plots in braille dots (2 x 4 a cell), one
// colour per plot, the frame's left and bottom axes with the tick labels
// that fit and each axis's offset once (and the right and top ones when a
// plot uses the second axis pair), and the legend (each plot's line or
// mark), the equation, legend strings and notes, wrapped, in the last rows.
struct GraphView {
  int columns = 0, rows = 0;
  std::vector<GraphCell> cells;  // row after row

  const GraphCell& at(int column, int row) const { return cells[row * columns + column]; }
  // The rows as text, trailing blanks removed (for tests and plain output).
  std::vector<std::string> Lines() const;
};

// The colour of the i-th plot in the terminal.
uint8_t GraphColour(size_t index);

// At least 20 x 8 cells; smaller sizes are raised to that.
GraphView RenderGraph(const PlotScene& scene, int columns, int rows);

}  // namespace graph

#endif  // GRAPH_GRAPH_VIEW_H_
