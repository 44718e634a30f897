#ifndef GRAPH_SVG_PLOT_H_
#define GRAPH_SVG_PLOT_H_

#include <array>
#include <string>

#include "graph/plot_scene.h"

namespace graph {

struct SvgSize {
  int width = 800;
  int height = 500;  // the frame and its axes; the legend rows come below
};

// The plot area in pixels for the axes in use, at the least margins: the
// resolution to build the scene for, so that what it keeps draws exactly
// what every point would. Wide tick labels widen the margins, which only
// narrows the area drawn into.
struct SvgArea {
  int columns = 0, rows = 0;
};
SvgArea SvgPlotArea(const std::array<bool, 4>& axisUsed, SvgSize size = {});

// The font families the SVG names: ones that hold Japanese first, the
// generic family last.
extern const char kSvgFontFamilies[];

// The graph as a standalone SVG document (UTF-8): a frame with ticks and
// labels on the axes in use (labels that would touch left out, an axis's
// offset once at its end, margins wide enough that none is cut), one
// group per plot
// (<g class="plot" data-entry="k" data-kind="t" data-legend="...">)
// holding its unbroken runs as polylines in the kind's form, or a mark per
// point (<use> of the kind's mark), or a bar per point; the fit curve
// (<g class="fit">), the legend, the legend strings with their markup,
// and the notes about plots that could not be read in full, each wrapped
// to the picture's width.
std::string SvgPlot(const PlotScene& scene, SvgSize size = {});

}  // namespace graph

#endif  // GRAPH_SVG_PLOT_H_
