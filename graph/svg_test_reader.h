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

// The body of the group that starts with `open`.
inline std::string Group(const std::string& svg, const std::string& open) {
  const size_t at = svg.find(open);
  if (at == std::string::npos) return "";
  return svg.substr(at, svg.find("</g>", at) - at);
}

// The body of the group of plot `entry`.
inline std::string PlotGroup(const std::string& svg, int entry) {
  return Group(svg, "<g class=\"plot\" data-entry=\"" + std::to_string(entry) + "\"");
}

// Every polyline of a group as its points (read without <regex>, whose
// matcher recurses per character and cannot take a large plot).
inline std::vector<std::vector<Pixel>> Runs(const std::string& group) {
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

// Every unbroken run of the plot, and of the fit curve.
inline std::vector<std::vector<Pixel>> PlotRuns(const std::string& svg, int entry) {
  return Runs(PlotGroup(svg, entry));
}
inline std::vector<std::vector<Pixel>> FitRuns(const std::string& svg) { return Runs(Group(svg, "<g class=\"fit\"")); }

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

// The plot area's frame.
struct Box {
  double left = 0, top = 0, width = 0, height = 0;
};
inline Box Frame(const std::string& svg) {
  const std::regex rect(
      "<rect class=\"frame\" x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" width=\"([-0-9.]+)\" height=\"([-0-9.]+)\"");
  std::smatch m;
  if (!std::regex_search(svg, m, rect)) return {};
  return {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
}

// The text elements of a class as written: position, anchor and text.
struct Label {
  double x = 0, y = 0;
  std::string anchor, text;
};
inline std::vector<Label> Labels(const std::string& svg, const std::string& cls) {
  const std::regex text("<text class=\"" + cls +
                        "\" x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" text-anchor=\"([a-z]+)\">([^<]*)</text>");
  std::vector<Label> out;
  for (std::sregex_iterator it(svg.begin(), svg.end(), text), end; it != end; ++it) {
    out.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3], (*it)[4]});
  }
  return out;
}

// The offset an axis's labels are read with ("+1.7e9" at its end), 0
// when it shows none.
inline double Offset(const std::string& svg, const std::string& cls) {
  const std::vector<Label> offset = Labels(svg, cls + "-offset");
  return offset.empty() ? 0 : std::stod(offset[0].text);
}

// cls "tick-x" reads the x attribute, "tick-y" the y attribute (whose text
// sits 4 pixels below the tick); each label's value with the axis's offset.
inline Axis ReadAxis(const std::string& svg, const std::string& cls) {
  const bool horizontal = cls.find("tick-x") == 0;
  const double offset = Offset(svg, cls);
  Axis axis;
  for (const Label& l : Labels(svg, cls)) {
    axis.ticks.emplace_back(horizontal ? l.x : l.y - 4, std::stod(l.text) + offset);
  }
  return axis;
}

}  // namespace graph::svg_test

#endif  // GRAPH_SVG_TEST_READER_H_
