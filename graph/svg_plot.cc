#include "graph/svg_plot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <set>

#include "graph/label_layout.h"
#include "graph/legend_markup.h"
#include "graph/markup_wrap.h"
#include "graph/plot_paths.h"
#include "graph/plot_projection.h"
#include "graph/text_width.h"
#include "util/xml_text.h"

namespace graph {
namespace {

// One colour for each of the table's 20 entries, no two alike.
constexpr const char* kPalette[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd", "#8c564b", "#e377c2",
                                    "#7f7f7f", "#bcbd22", "#17becf", "#000080", "#800000", "#008080", "#ff00ff",
                                    "#556b2f", "#daa520", "#2f4f4f", "#6a5acd", "#ff4500", "#00c98d"};
constexpr int kRowHeight = 18;
constexpr double kFontSize = 12, kRaisedFontSize = 8.4;
constexpr double kTickLength = 5, kMinorTickLength = 3;
constexpr double kLabelGap = 6;  // between a tick and its label
constexpr double kEdgeRoom = 4;  // between a label and the picture's edge
constexpr double kClipMargin = 2;
constexpr double kBarWidth = 6;

std::string Escaped(std::string_view text) { return util::XmlEscaped(text); }

// Whatever the process's locale: a point, never a comma.
std::string Num(double v) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  return std::string(buf, r.ptr);
}

double LabelWidth(const std::string& text) { return SvgTextWidth(text, kFontSize); }

double WidestLabel(const AxisScale& a) {
  double w = LabelWidth(a.offsetLabel);
  for (const std::string& l : a.labels) w = std::max(w, LabelWidth(l));
  return w;
}

struct Frame : PlotArea {
  Box Clip() const {
    return {left - kClipMargin, top - kClipMargin, left + width + kClipMargin, top + height + kClipMargin};
  }
};

// The frame for the axes in use at the least margins: the most room the
// plots can have.
Frame BaseFrame(const std::array<bool, 4>& axisUsed, SvgSize size) {
  Frame f;
  f.left = 70;
  f.top = axisUsed[2] ? 40 : 20;
  f.width = size.width - f.left - (axisUsed[3] ? 70 : 20);
  f.height = size.height - f.top - 40;
  return f;
}

// The frame with margins wide enough for every label: the vertical axes'
// widest label (its minus sign too), and the horizontal axes' labels at
// the ends, centred on their ticks, inside the picture.
Frame FrameFor(const PlotScene& scene, SvgSize size) {
  Frame f = BaseFrame(scene.axisUsed, size);
  double left = f.left, right = size.width - f.left - f.width;
  left = std::max(left, WidestLabel(scene.axes[1]) + kLabelGap + kEdgeRoom);
  if (scene.axisUsed[3]) right = std::max(right, WidestLabel(scene.axes[3]) + kLabelGap + kEdgeRoom);
  for (int pass = 0; pass < 2; ++pass) {  // the ends' room depends on the width left
    const double width = size.width - left - right;
    for (int a : {0, 2}) {
      if (!scene.axisUsed[a]) continue;
      const AxisScale& axis = scene.axes[a];
      for (size_t i = 0; i < axis.ticks.size(); ++i) {
        const double at = axis.Fraction(axis.ticks[i]), half = LabelWidth(axis.labels[i]) / 2;
        if (std::isnan(at)) continue;
        left = std::max(left, half - at * width + kEdgeRoom);
        right = std::max(right, half - (1 - at) * width + kEdgeRoom);
      }
    }
  }
  f.left = left;
  f.width = std::max(1.0, size.width - left - right);
  return f;
}

// Where an axis's offset goes: above the vertical axes, below (or above)
// the horizontal ones at their right end.
void Offset(std::string& svg, const Frame& f, const AxisScale& axis, bool horizontal, bool far, bool topRow,
            const char* cls) {
  if (axis.offsetLabel.empty()) return;
  double x, y;
  const char* anchor;
  if (horizontal) {
    x = f.left + f.width, anchor = "end";
    y = far ? f.top - 24 : f.top + f.height + 32;
  } else {
    x = far ? f.left + f.width + kLabelGap : f.left - kLabelGap;
    anchor = far ? "start" : "end";
    y = topRow ? f.top - 24 : f.top - 8;
  }
  svg += "<text class=\"" + std::string(cls) + "-offset\" x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" text-anchor=\"" +
         anchor + "\">" + Escaped(axis.offsetLabel) + "</text>\n";
}

void Ticks(std::string& svg, const Frame& f, const AxisScale& axis, bool horizontal, bool far, bool topRow,
           const char* cls) {
  auto mark = [&](double t, double length) {
    if (horizontal) {
      const double x = f.X(axis, t), y = far ? f.top : f.top + f.height;
      svg += "<line x1=\"" + Num(x) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(x) + "\" y2=\"" +
             Num(far ? y + length : y - length) + "\" stroke=\"black\"/>\n";
    } else {
      const double y = f.Y(axis, t), x = far ? f.left + f.width : f.left;
      svg += "<line x1=\"" + Num(x) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(far ? x - length : x + length) +
             "\" y2=\"" + Num(y) + "\" stroke=\"black\"/>\n";
    }
  };
  for (double t : axis.minorTicks) mark(t, kMinorTickLength);
  std::vector<LabelExtent> extents;
  for (size_t i = 0; i < axis.ticks.size(); ++i) {
    const double half = horizontal ? LabelWidth(axis.labels[i]) / 2 : kFontSize / 2;
    extents.push_back({horizontal ? f.X(axis, axis.ticks[i]) : f.Y(axis, axis.ticks[i]), half, half});
  }
  const std::vector<bool> shown = LabelsThatFit(extents, horizontal ? 8 : 2, !axis.log);
  for (size_t i = 0; i < axis.ticks.size(); ++i) {
    mark(axis.ticks[i], kTickLength);
    if (!shown[i]) continue;
    const std::string& label = axis.labels[i];
    if (horizontal) {
      const double x = f.X(axis, axis.ticks[i]);
      const double y = far ? f.top : f.top + f.height;
      svg += "<text class=\"" + std::string(cls) + "\" x=\"" + Num(x) + "\" y=\"" + Num(far ? y - 6 : y + 16) +
             "\" text-anchor=\"middle\">" + Escaped(label) + "</text>\n";
    } else {
      const double y = f.Y(axis, axis.ticks[i]);
      const double x = far ? f.left + f.width : f.left;
      svg += "<text class=\"" + std::string(cls) + "\" x=\"" + Num(far ? x + kLabelGap : x - kLabelGap) + "\" y=\"" +
             Num(y + 4) + "\" text-anchor=\"" + (far ? "start" : "end") + "\">" + Escaped(label) + "</text>\n";
    }
  }
  Offset(svg, f, axis, horizontal, far, topRow, cls);
}

// The mark of a kind, drawn around (0, 0), and how it is painted.
std::string MarkShape(Shape shape) {
  switch (shape) {
    case Shape::kPoint: return "<circle r=\"1\"/>";
    case Shape::kSmallCircle: return "<circle r=\"2\"/>";
    case Shape::kCircle: return "<circle r=\"3.5\"/>";
    case Shape::kDoubleCircle: return "<circle r=\"4.5\"/><circle r=\"2\"/>";
    case Shape::kSquare: return "<rect x=\"-3.5\" y=\"-3.5\" width=\"7\" height=\"7\"/>";
    case Shape::kDiamond: return "<path d=\"M0,-4.5L4.5,0L0,4.5L-4.5,0Z\"/>";
    case Shape::kTriangle: return "<path d=\"M0,-4.5L4,3L-4,3Z\"/>";
    case Shape::kInvertedTriangle: return "<path d=\"M0,4.5L4,-3L-4,-3Z\"/>";
    case Shape::kCross: return "<path d=\"M-4,0H4M0,-4V4\"/>";
    case Shape::kX: return "<path d=\"M-3.5,-3.5L3.5,3.5M-3.5,3.5L3.5,-3.5\"/>";
    default: return "";
  }
}

std::string Paint(const PlotKind& kind, const char* colour) {
  const bool stroked = kind.shape == Shape::kCross || kind.shape == Shape::kX;
  const std::string fill = stroked                      ? "none"
                           : kind.fill == Fill::kFilled ? colour
                           : kind.fill == Fill::kWhite  ? "white"
                                                        : "none";
  return " fill=\"" + fill + "\" stroke=\"" + colour + "\" stroke-width=\"1.2\"";
}

std::string MarkId(int16_t plotType) { return "mark-" + std::to_string(plotType); }

void Polylines(std::string& svg, const std::vector<Path>& paths) {
  for (const Path& path : paths) {
    if (path.empty()) continue;
    if (path.size() == 1) {  // a point alone, between gaps or in a file of one: a dot
      const std::string at = Num(path[0].x) + "," + Num(path[0].y);
      svg += "<polyline points=\"" + at + " " + at + "\" stroke-width=\"3\" stroke-linecap=\"round\"/>\n";
      continue;
    }
    svg += "<polyline points=\"";
    for (size_t i = 0; i < path.size(); ++i) {
      if (i > 0) svg += ' ';
      svg += Num(path[i].x) + "," + Num(path[i].y);
    }
    svg += "\"/>\n";
  }
}

void Series(std::string& svg, const Frame& f, const PlotScene& scene, const PlotSeries& s, const char* colour) {
  const Projection projection{f, &scene.axes[s.xAxis], &scene.axes[s.yAxis]};
  const PlotKind kind = s.kind();
  svg += "<g class=\"plot\" data-entry=\"" + std::to_string(s.entry) + "\" data-kind=\"" + std::to_string(s.plotType) +
         "\" data-legend=\"" + Escaped(s.legend) + "\" clip-path=\"url(#plot-area)\"";
  const std::vector<std::optional<Pixel>> pixels = projection.Pixels(s.points);
  if (kind.line()) {
    svg += " fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"1.5\">\n";
    Polylines(svg, ClipPaths(LinePaths(kind.shape, pixels), f.Clip()));
  } else if (kind.bar()) {
    svg += Paint(kind, colour) + ">\n";
    const bool vertical = kind.shape == Shape::kVerticalBar;
    const double base = projection.BarBase(vertical);
    const Box box = f.Clip();
    for (const std::optional<Pixel>& p : pixels) {
      if (!p) continue;
      double x0 = vertical ? p->x - kBarWidth / 2 : std::min(base, p->x);
      double x1 = vertical ? p->x + kBarWidth / 2 : std::max(base, p->x);
      double y0 = vertical ? std::min(base, p->y) : p->y - kBarWidth / 2;
      double y1 = vertical ? std::max(base, p->y) : p->y + kBarWidth / 2;
      x0 = std::max(x0, box.left), x1 = std::min(x1, box.right);
      y0 = std::max(y0, box.top), y1 = std::min(y1, box.bottom);
      if (x1 < x0 || y1 < y0) continue;
      svg += "<rect x=\"" + Num(x0) + "\" y=\"" + Num(y0) + "\" width=\"" + Num(x1 - x0) + "\" height=\"" +
             Num(y1 - y0) + "\"/>\n";
    }
  } else {
    svg += Paint(kind, colour) + ">\n";
    const Box box = f.Clip();
    const std::string use = "<use xlink:href=\"#" + MarkId(s.plotType) + "\" x=\"";
    for (const std::optional<Pixel>& p : pixels) {
      if (!p || p->x < box.left - 5 || p->x > box.right + 5 || p->y < box.top - 5 || p->y > box.bottom + 5) {
        continue;
      }
      svg += use + Num(p->x) + "\" y=\"" + Num(p->y) + "\"/>\n";
    }
  }
  svg += "</g>\n";
}

// A text with the legend markup: raised runs as smaller, lifted tspans.
std::string MarkupText(const std::vector<MarkupRun>& runs) {
  std::string out;
  bool raised = false;
  for (const MarkupRun& run : runs) {
    if (run.raised) {
      out += "<tspan class=\"raised\" dy=\"-4\" font-size=\"8.4\">" + Escaped(run.text) + "</tspan>";
    } else if (raised) {
      out += "<tspan dy=\"4\">" + Escaped(run.text) + "</tspan>";
    } else {
      out += Escaped(run.text);
    }
    raised = run.raised;
  }
  return out;
}

// One line of text under the graph: a legend item (with the swatch drawn
// before it), a legend string or a note, wrapped to the picture's width.
using SwatchAt = std::function<std::string(double y)>;  // SVG around the row's middle
struct LegendLine {
  SwatchAt swatch;  // on the item's first line only
  double x = 0;
  std::string open;  // the <text> element's attributes before x and y
  std::vector<MarkupRun> runs;
};

void AddWrapped(std::vector<LegendLine>& lines, const SwatchAt& swatch, double x, double right, const std::string& open,
                const std::vector<MarkupRun>& runs) {
  const CharacterWidth width = [](char32_t c, bool raised) {
    return EmWidth(c) * (raised ? kRaisedFontSize : kFontSize);
  };
  bool first = true;
  for (std::vector<MarkupRun>& line : WrapMarkup(runs, right - x, width)) {
    lines.push_back({first ? swatch : SwatchAt{}, x, open, std::move(line)});
    first = false;
  }
}

// The legend's sample of a plot: a piece of line, a bar or the mark.
std::string Swatch(const PlotSeries& s, const char* colour, double x, double y) {
  const PlotKind kind = s.kind();
  if (kind.line()) {
    return "<line x1=\"" + Num(x) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(x + 20) + "\" y2=\"" + Num(y) +
           "\" stroke=\"" + colour + "\" stroke-width=\"1.5\"/>\n";
  }
  if (kind.bar()) {
    return "<rect x=\"" + Num(x + 6) + "\" y=\"" + Num(y - 4) + "\" width=\"8\" height=\"8\"" + Paint(kind, colour) +
           "/>\n";
  }
  return "<use xlink:href=\"#" + MarkId(s.plotType) + "\" x=\"" + Num(x + 10) + "\" y=\"" + Num(y) + "\"" +
         Paint(kind, colour) + "/>\n";
}

}  // namespace

const char kSvgFontFamilies[] =
    "'Noto Sans CJK JP', 'Noto Sans JP', 'Source Han Sans JP', 'IPAexGothic', 'IPAGothic', "
    "'TakaoGothic', 'VL Gothic', 'Hiragino Sans', 'Yu Gothic', 'Meiryo', sans-serif";

SvgArea SvgPlotArea(const std::array<bool, 4>& axisUsed, SvgSize size) {
  const Frame f = BaseFrame(axisUsed, size);
  return {std::max(1, static_cast<int>(f.width)), std::max(1, static_cast<int>(f.height))};
}

std::string SvgPlot(const PlotScene& scene, SvgSize size) {
  const bool x2 = scene.axisUsed[2], y2 = scene.axisUsed[3];
  const Frame f = FrameFor(scene, size);

  // The lines under the graph, wrapped inside the picture.
  const double right = size.width - kEdgeRoom * 2;
  std::vector<LegendLine> lines;
  for (size_t i = 0; i < scene.series.size(); ++i) {
    const PlotSeries& s = scene.series[i];
    const char* colour = kPalette[i % std::size(kPalette)];
    AddWrapped(lines, [&s, colour, &f](double y) { return Swatch(s, colour, f.left, y); }, f.left + 28, right, "<text",
               {{s.legend, false}});
  }
  if (scene.fit) {
    const SwatchAt swatch = [&f](double y) {
      return "<line x1=\"" + Num(f.left) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(f.left + 20) + "\" y2=\"" + Num(y) +
             "\" stroke=\"black\" stroke-width=\"1.2\" stroke-dasharray=\"6 3\"/>\n";
    };
    AddWrapped(lines, swatch, f.left + 28, right, "<text class=\"fit-label\" xml:space=\"preserve\"",
               ParseLegendMarkup(scene.fit->label));
  }
  const size_t legendEnd = lines.size();
  for (const std::string& text : scene.legendStrings) {
    AddWrapped(lines, {}, f.left, right, "<text class=\"legend-string\" xml:space=\"preserve\"",
               ParseLegendMarkup(text));
  }
  const size_t stringsEnd = lines.size();
  for (const PlotSeries& s : scene.series) {
    if (!s.note.empty()) AddWrapped(lines, {}, f.left, right, "<text", {{s.note, false}});
  }
  if (!scene.fitNote.empty()) AddWrapped(lines, {}, f.left, right, "<text", {{scene.fitNote, false}});
  const int height = size.height + static_cast<int>(lines.size()) * kRowHeight + 10;

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
         std::to_string(size.width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
         std::to_string(size.width) + " " + std::to_string(height) + "\" font-family=\"" + kSvgFontFamilies +
         "\" font-size=\"12\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<defs>\n<clipPath id=\"plot-area\"><rect x=\"" + Num(f.left - kClipMargin) + "\" y=\"" +
         Num(f.top - kClipMargin) + "\" width=\"" + Num(f.width + 2 * kClipMargin) + "\" height=\"" +
         Num(f.height + 2 * kClipMargin) + "\"/></clipPath>\n";
  std::set<int16_t> marks;
  for (const PlotSeries& s : scene.series) {
    const PlotKind kind = s.kind();
    if (kind.line() || kind.bar() || !marks.insert(s.plotType).second) continue;
    svg += "<g id=\"" + MarkId(s.plotType) + "\">" + MarkShape(kind.shape) + "</g>\n";
  }
  svg += "</defs>\n";
  svg += "<rect class=\"frame\" x=\"" + Num(f.left) + "\" y=\"" + Num(f.top) + "\" width=\"" + Num(f.width) +
         "\" height=\"" + Num(f.height) + "\" fill=\"none\" stroke=\"black\"/>\n";
  Ticks(svg, f, scene.axes[0], true, false, x2, "tick-x");
  Ticks(svg, f, scene.axes[1], false, false, x2, "tick-y");
  if (x2) Ticks(svg, f, scene.axes[2], true, true, x2, "tick-x2");
  if (y2) Ticks(svg, f, scene.axes[3], false, true, x2, "tick-y2");

  for (size_t i = 0; i < scene.series.size(); ++i) {
    Series(svg, f, scene, scene.series[i], kPalette[i % std::size(kPalette)]);
  }
  if (scene.fit) {
    svg += "<g class=\"fit\" data-label=\"" + Escaped(scene.fit->label) +
           "\" clip-path=\"url(#plot-area)\" fill=\"none\" stroke=\"black\" stroke-width=\"1.2\" "
           "stroke-dasharray=\"6 3\">\n";
    const Projection fit{f, &scene.axes[0], &scene.axes[1]};
    Polylines(svg, ClipPaths(LinePaths(Shape::kLine, fit.Pixels(scene.fit->points)), f.Clip()));
    svg += "</g>\n";
  }

  double y = size.height + kRowHeight;
  auto write = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i, y += kRowHeight) {
      const LegendLine& line = lines[i];
      if (line.swatch) svg += line.swatch(y - 4);
      svg += line.open + " x=\"" + Num(line.x) + "\" y=\"" + Num(y) + "\">" + MarkupText(line.runs) + "</text>\n";
    }
  };
  svg += "<g class=\"legend\">\n";
  write(0, legendEnd);
  svg += "</g>\n<g class=\"legend-strings\">\n";
  write(legendEnd, stringsEnd);
  svg += "</g>\n<g class=\"notes\" fill=\"#a00\">\n";
  write(stringsEnd, lines.size());
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace graph
