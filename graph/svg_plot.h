#ifndef GRAPH_SVG_PLOT_H_
#define GRAPH_SVG_PLOT_H_

#include <string>

#include "graph/plot_scene.h"

namespace graph {

struct SvgSize {
  int width = 800;
  int height = 500;  // the frame and its axes; the legend rows come below
};

// The graph as a standalone SVG document (UTF-8): a frame with ticks and
// labels on the axes in use, one group per plot
// (<g class="plot" data-entry="k" data-legend="...">) holding its
// unbroken runs as polylines or its points as circles, the legend and the
// notes about plots that could not be read in full.
std::string SvgPlot(const PlotScene& scene, SvgSize size = {});

}  // namespace graph

#endif  // GRAPH_SVG_PLOT_H_
