#ifndef GRAPH_PNG_PLOT_H_
#define GRAPH_PNG_PLOT_H_

#include <string>
#include <string_view>

#include "util/status.h"

namespace graph {

// The SVG document rendered as it is (librsvg over cairo, loaded by the
// first call) into the bytes of a PNG file of the document's size;
// writing them is the caller's. Without the libraries, the failure says
// which package to install.
util::Result<std::string> RenderPng(std::string_view svg);

}  // namespace graph

#endif  // GRAPH_PNG_PLOT_H_
