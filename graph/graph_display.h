#ifndef GRAPH_GRAPH_DISPLAY_H_
#define GRAPH_GRAPH_DISPLAY_H_

#include <functional>

#include "graph/graph_view.h"

namespace graph {

// Where the interactive host shows its graph over the whole display: the
// terminal session, or a fake in tests. Without one the host has no graph
// to show (a scripted run).
class GraphDisplay {
 public:
  virtual ~GraphDisplay() = default;
  // Shows the graph until a key; `render` draws it for the display's size
  // and is asked again when the size changes.
  virtual void ShowGraph(const std::function<GraphView(int columns, int rows)>& render) = 0;
};

}  // namespace graph

#endif  // GRAPH_GRAPH_DISPLAY_H_
