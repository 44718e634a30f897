#ifndef GRAPH_PNG_PLOT_H_
#define GRAPH_PNG_PLOT_H_

#include <filesystem>
#include <string_view>

#include "util/status.h"

namespace graph {

// The SVG document rendered as it is (librsvg over cairo) into a PNG
// file of the document's size.
util::Status WritePng(std::string_view svg, const std::filesystem::path& path);

}  // namespace graph

#endif  // GRAPH_PNG_PLOT_H_
