#ifndef GRAPH_SVG_TEST_READER_H_
#define GRAPH_SVG_TEST_READER_H_

// Reads a graph back out of the SVG the host writes, as a person reads it
// off the page: the points of a plot, and the axes by their tick labels.
// For tests only.

#include <cstdlib>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace graph::svg_test {

struct Pixel {
  double x, y;
};

// The body of the group of plot `entry`.
inline std::string PlotGroup(const std::string& svg, int entry) {
  const std::string open = "<g class=\"plot\" data-entry=\"" + std::to_string(entry) + "\"";
  const size_t at = svg.find(open);
  if (at == std::string::npos) return "";
  return svg.substr(at, svg.find("</g>", at) - at);
}

// Every unbroken run of the plot as its points (read without <regex>,
// whose matcher recurses per character and cannot take a large plot).
inline std::vector<std::vector<Pixel>> PlotRuns(const std::string& svg, int entry) {
  const std::string group = PlotGroup(svg, entry);
  std::vector<std::vector<Pixel>> runs;
  const std::string key = "points=\"";
  for (size_t at = group.find(key); at != std::string::npos; at = group.find(key, at)) {
    at += key.size();
    const size_t end = group.find('"', at);
    std::vector<Pixel> run;
    const char* p = group.c_str() + at;
    const char* stop = group.c_str() + end;
    while (p < stop) {
      char* next = nullptr;
      const double x = std::strtod(p, &next);
      if (next == p || *next != ',') break;
      p = next + 1;
      const double y = std::strtod(p, &next);
      if (next == p) break;
      run.push_back({x, y});
      p = next;
      while (p < stop && *p == ' ') ++p;
    }
    runs.push_back(run);
    at = end;
  }
  return runs;
}

// The positions of the plot's marks.
inline std::vector<Pixel> PlotMarks(const std::string& svg, int entry) {
  const std::string group = PlotGroup(svg, entry);
  std::vector<Pixel> marks;
  const std::regex use("<use [^>]*x=\"(-?[0-9.]+)\" y=\"(-?[0-9.]+)\"");
  for (std::sregex_iterator it(group.begin(), group.end(), use), end; it != end; ++it) {
    marks.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
  }
  return marks;
}

// An axis by its ticks: pixel position and the value of the label.
struct Axis {
  std::vector<std::pair<double, double>> ticks;
  // The value at a pixel position, linear between the first and last tick.
  double Value(double pixel) const {
    const auto& [p0, v0] = ticks.front();
    const auto& [p1, v1] = ticks.back();
    return v0 + (pixel - p0) * (v1 - v0) / (p1 - p0);
  }
  double PixelOf(double value) const {
    const auto& [p0, v0] = ticks.front();
    const auto& [p1, v1] = ticks.back();
    return p0 + (value - v0) * (p1 - p0) / (v1 - v0);
  }
};

// cls "tick-x" reads the x attribute, "tick-y" the y attribute (whose text
// sits 4 pixels below the tick).
inline Axis ReadAxis(const std::string& svg, const std::string& cls) {
  const bool horizontal = cls.find("tick-x") == 0;
  const std::regex text("<text class=\"" + cls + "\" x=\"([-0-9.]+)\" y=\"([-0-9.]+)\"[^>]*>([^<]*)</text>");
  Axis axis;
  for (std::sregex_iterator it(svg.begin(), svg.end(), text), end; it != end; ++it) {
    const double pixel = horizontal ? std::stod((*it)[1]) : std::stod((*it)[2]) - 4;
    axis.ticks.emplace_back(pixel, std::stod((*it)[3]));
  }
  return axis;
}

}  // namespace graph::svg_test

#endif  // GRAPH_SVG_TEST_READER_H_
