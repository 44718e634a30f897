#include "graph/svg_plot.h"

#include <cmath>
#include <cstdio>

#include "util/xml_text.h"

namespace graph {
namespace {

constexpr const char* kPalette[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
                                    "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};
constexpr int kRowHeight = 18;

std::string Escaped(std::string_view text) { return util::XmlEscaped(text); }

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

struct Frame {
  double left, top, width, height;
  double X(const AxisScale& a, double v) const { return left + a.Fraction(v) * width; }
  double Y(const AxisScale& a, double v) const { return top + (1 - a.Fraction(v)) * height; }
};

void Ticks(std::string& svg, const Frame& f, const AxisScale& axis, bool horizontal,
           bool far, const char* cls) {
  for (size_t i = 0; i < axis.ticks.size(); ++i) {
    const double t = axis.ticks[i];
    const std::string& label = axis.labels[i];
    if (horizontal) {
      const double x = f.X(axis, t);
      const double y = far ? f.top : f.top + f.height;
      svg += "<line x1=\"" + Num(x) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(x) + "\" y2=\"" +
             Num(far ? y + 5 : y - 5) + "\" stroke=\"black\"/>\n";
      svg += "<text class=\"" + std::string(cls) + "\" x=\"" + Num(x) + "\" y=\"" +
             Num(far ? y - 6 : y + 16) + "\" text-anchor=\"middle\">" + Escaped(label) +
             "</text>\n";
    } else {
      const double y = f.Y(axis, t);
      const double x = far ? f.left + f.width : f.left;
      svg += "<line x1=\"" + Num(x) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(far ? x - 5 : x + 5) +
             "\" y2=\"" + Num(y) + "\" stroke=\"black\"/>\n";
      svg += "<text class=\"" + std::string(cls) + "\" x=\"" + Num(far ? x + 6 : x - 6) +
             "\" y=\"" + Num(y + 4) + "\" text-anchor=\"" + (far ? "start" : "end") + "\">" +
             Escaped(label) + "</text>\n";
    }
  }
}

void Series(std::string& svg, const Frame& f, const PlotScene& scene, const PlotSeries& s,
            const char* colour) {
  const AxisScale& ax = scene.axes[s.xAxis];
  const AxisScale& ay = scene.axes[s.yAxis];
  svg += "<g class=\"plot\" data-entry=\"" + std::to_string(s.entry) + "\" data-legend=\"" +
         Escaped(s.legend) + "\" clip-path=\"url(#plot-area)\">\n";
  std::string run;
  int runPoints = 0;
  auto flush = [&] {
    if (runPoints > 0) {
      svg += "<polyline fill=\"none\" stroke=\"" + std::string(colour) +
             "\" stroke-width=\"1.5\" points=\"" + run + "\"/>\n";
    }
    run.clear();
    runPoints = 0;
  };
  for (const PlotPoint& p : s.points) {
    const double x = p.valid ? f.X(ax, p.x) : NAN, y = p.valid ? f.Y(ay, p.y) : NAN;
    if (std::isnan(x) || std::isnan(y)) {
      flush();
      continue;
    }
    if (s.drawnAsLine()) {
      if (runPoints++ > 0) run += ' ';
      run += Num(x) + "," + Num(y);
    } else {
      svg += "<circle cx=\"" + Num(x) + "\" cy=\"" + Num(y) + "\" r=\"2.5\" fill=\"" + colour +
             "\"/>\n";
    }
  }
  flush();
  svg += "</g>\n";
}

}  // namespace

std::string SvgPlot(const PlotScene& scene, SvgSize size) {
  const bool x2 = scene.axisUsed[2], y2 = scene.axisUsed[3];
  Frame f;
  f.left = 70;
  f.top = x2 ? 40 : 20;
  f.width = size.width - f.left - (y2 ? 70 : 20);
  f.height = size.height - f.top - 40;

  int notes = 0;
  for (const PlotSeries& s : scene.series) notes += s.note.empty() ? 0 : 1;
  const int rows = static_cast<int>(scene.series.size()) + notes;
  const int height = size.height + rows * kRowHeight + 10;

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(size.width) +
         "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
         std::to_string(size.width) + " " + std::to_string(height) +
         "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<clipPath id=\"plot-area\"><rect x=\"" + Num(f.left - 2) + "\" y=\"" + Num(f.top - 2) +
         "\" width=\"" + Num(f.width + 4) + "\" height=\"" + Num(f.height + 4) +
         "\"/></clipPath>\n";
  svg += "<rect class=\"frame\" x=\"" + Num(f.left) + "\" y=\"" + Num(f.top) + "\" width=\"" +
         Num(f.width) + "\" height=\"" + Num(f.height) +
         "\" fill=\"none\" stroke=\"black\"/>\n";
  Ticks(svg, f, scene.axes[0], true, false, "tick-x");
  Ticks(svg, f, scene.axes[1], false, false, "tick-y");
  if (x2) Ticks(svg, f, scene.axes[2], true, true, "tick-x2");
  if (y2) Ticks(svg, f, scene.axes[3], false, true, "tick-y2");

  for (size_t i = 0; i < scene.series.size(); ++i) {
    Series(svg, f, scene, scene.series[i], kPalette[i % std::size(kPalette)]);
  }

  double y = size.height + kRowHeight;
  svg += "<g class=\"legend\">\n";
  for (size_t i = 0; i < scene.series.size(); ++i, y += kRowHeight) {
    svg += "<rect x=\"" + Num(f.left) + "\" y=\"" + Num(y - 10) + "\" width=\"20\" height=\"4\" fill=\"" +
           kPalette[i % std::size(kPalette)] + "\"/>\n";
    svg += "<text x=\"" + Num(f.left + 28) + "\" y=\"" + Num(y) + "\">" +
           Escaped(scene.series[i].legend) + "</text>\n";
  }
  svg += "</g>\n<g class=\"notes\" fill=\"#a00\">\n";
  for (const PlotSeries& s : scene.series) {
    if (s.note.empty()) continue;
    svg += "<text x=\"" + Num(f.left) + "\" y=\"" + Num(y) + "\">" + Escaped(s.note) + "</text>\n";
    y += kRowHeight;
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace graph
