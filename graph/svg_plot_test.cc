#include "graph/svg_plot.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <random>
#include <regex>
#include <set>

#include "graph/graph_view.h"
#include "graph/svg_test_reader.h"
#include "graph/text_width.h"

namespace graph {
namespace {

PlotSeries Series(int entry, std::string legend, std::vector<PlotPoint> points, int16_t type = 0) {
  PlotSeries s;
  s.entry = entry;
  s.legend = std::move(legend);
  s.points = std::move(points);
  s.plotType = type;
  return s;
}

// A line from (0, 0) to (10, 5) with a gap in the middle, and marks.
PlotScene Scene() {
  PlotScene scene;
  scene.series.push_back(
      Series(1, "a<b & \"c\"", {{0, 0, true}, {2, 1, true}, {0, 0, false}, {8, 4, true}, {10, 5, true}}));
  scene.series.push_back(Series(2, "絶対値", {{5, 2.5, true}, {6, 3, true}}, 9));
  ScaleAxes(scene, {});
  return scene;
}

TEST(SvgPlotTest, PointsSitWhereTheTickLabelsSayAndGapsBreakTheLine) {
  const std::string svg = SvgPlot(Scene());
  const std::vector<std::vector<svg_test::Pixel>> runs = svg_test::PlotRuns(svg, 1);
  ASSERT_EQ(runs.size(), 2u);
  ASSERT_EQ(runs[0].size(), 2u);
  ASSERT_EQ(runs[1].size(), 2u);
  const svg_test::Axis x = svg_test::ReadAxis(svg, "tick-x"), y = svg_test::ReadAxis(svg, "tick-y");
  ASSERT_GE(x.ticks.size(), 2u);
  ASSERT_GE(y.ticks.size(), 2u);
  EXPECT_NEAR(x.Value(runs[1][1].x), 10, 0.02);
  EXPECT_NEAR(y.Value(runs[1][1].y), 5, 0.02);
  EXPECT_NEAR(x.Value(runs[0][1].x), 2, 0.02);
  EXPECT_NEAR(y.Value(runs[0][1].y), 1, 0.02);

  // Marks are the kind's mark at each point, not a line.
  EXPECT_TRUE(svg_test::PlotRuns(svg, 2).empty());
  EXPECT_EQ(svg_test::PlotMarks(svg, 2).size(), 2u);
  EXPECT_NE(svg.find("<g id=\"mark-9\"><circle"), std::string::npos);

  // Texts from the host's tables cannot break the document.
  EXPECT_NE(svg.find("a&lt;b &amp; &quot;c&quot;"), std::string::npos);
  EXPECT_EQ(svg.find("a<b"), std::string::npos);
  EXPECT_NE(svg.find(">絶対値</text>"), std::string::npos);
  EXPECT_EQ(svg.find("tick-y2"), std::string::npos);  // no plot on the second axes
}

TEST(SvgPlotTest, SecondAxesLogScalesAndNotesAreShown) {
  PlotScene scene = Scene();
  scene.series[1].yAxis = 3;
  scene.series[1].note = "A:\\B.DAT: line 2: column 2 is not a number";
  ScaleAxes(scene, {AxisSetting{}, AxisSetting{true, {}}, AxisSetting{}, AxisSetting{}});
  const std::string svg = SvgPlot(scene);

  // Plot 2's marks on the second Y axis.
  const svg_test::Axis y2 = svg_test::ReadAxis(svg, "tick-y2");
  ASSERT_GE(y2.ticks.size(), 2u);
  const std::vector<svg_test::Pixel> marks = svg_test::PlotMarks(svg, 2);
  ASSERT_FALSE(marks.empty());
  EXPECT_NEAR(y2.Value(marks[0].y), 2.5, 0.01);

  // The log Y axis: 0 cannot be shown and breaks the line; 1 sits on the
  // tick "1" and 5 at log10(5) of the decade (labelled, with 2, on an axis
  // of one decade).
  const std::vector<std::vector<svg_test::Pixel>> runs = svg_test::PlotRuns(svg, 1);
  ASSERT_EQ(runs.size(), 2u);
  ASSERT_EQ(runs[0].size(), 2u);  // a point alone is a dot: a line of no length, round at its ends
  EXPECT_TRUE(runs[0][0].x == runs[0][1].x && runs[0][0].y == runs[0][1].y);
  svg_test::Axis y = svg_test::ReadAxis(svg, "tick-y");
  ASSERT_EQ(y.ticks.size(), 4u);
  EXPECT_EQ(y.ticks[2].second, 5);
  EXPECT_NEAR(y.ticks[2].first, y.ticks[0].first + (y.ticks[3].first - y.ticks[0].first) * std::log10(5.0), 0.01);
  y.ticks = {y.ticks.front(), y.ticks.back()};
  EXPECT_EQ(y.ticks[0].second, 1);
  EXPECT_EQ(y.ticks[1].second, 10);
  EXPECT_NEAR(runs[0][0].y, y.ticks[0].first, 0.01);
  EXPECT_NEAR(y.Value(runs[1][1].y), 1 + 9 * std::log10(5.0), 0.01);
  EXPECT_NE(svg.find("A:\\B.DAT: line 2: column 2 is not a number"), std::string::npos);
}

// Five points, one series per kind of the group, each on its own entry.
PlotScene KindsScene(const std::vector<int16_t>& kinds) {
  PlotScene scene;
  const std::vector<PlotPoint> points = {{1, 1, true}, {4, 3, true}, {2, 5, true}, {6, 2, true}, {8, 4, true}};
  for (size_t i = 0; i < kinds.size(); ++i) {
    scene.series.push_back(Series(static_cast<int>(i + 1), "k", points, kinds[i]));
  }
  // Room around the points, so no curve is clipped.
  std::array<AxisSetting, 4> room{};
  room[0].limits = {-2, 12, {}};
  room[1].limits = {-4, 10, {}};
  ScaleAxes(scene, room);
  return scene;
}

bool Near(const svg_test::Pixel& a, const svg_test::Pixel& b) {
  return std::fabs(a.x - b.x) < 0.02 && std::fabs(a.y - b.y) < 0.02;
}

bool PassesThrough(const std::vector<svg_test::Pixel>& path, const svg_test::Pixel& p) {
  return std::any_of(path.begin(), path.end(), [&](const svg_test::Pixel& q) { return Near(p, q); });
}

TEST(SvgPlotTest, LineKindsDrawTheirForms) {
  const std::vector<int16_t> kinds = {0, 1, 2, 3, 4, 5, 6, 34, 35};
  const std::string svg = SvgPlot(KindsScene(kinds));
  const std::vector<svg_test::Pixel> data = svg_test::PlotRuns(svg, 1).at(0);  // the straight line
  ASSERT_EQ(data.size(), 5u);
  auto path = [&](int entry) {
    const auto runs = svg_test::PlotRuns(svg, entry);
    EXPECT_EQ(runs.size(), 1u) << entry;
    return runs.empty() ? std::vector<svg_test::Pixel>{} : runs[0];
  };
  // Polygon: the line closed.
  std::vector<svg_test::Pixel> polygon = path(2);
  ASSERT_EQ(polygon.size(), 6u);
  EXPECT_TRUE(Near(polygon.front(), polygon.back()));
  // Interpolating splines pass through every point; the closed one comes back.
  for (int entry : {3, 4}) {
    const auto spline = path(entry);
    EXPECT_GT(spline.size(), 20u) << entry;
    for (const auto& p : data) EXPECT_TRUE(PassesThrough(spline, p)) << entry;
  }
  EXPECT_TRUE(Near(path(4).front(), path(4).back()));
  // The function spline runs left to right through the points taken by X.
  const auto function = path(5);
  for (const auto& p : data) EXPECT_TRUE(PassesThrough(function, p));
  EXPECT_TRUE(std::is_sorted(function.begin(), function.end(), [](const auto& a, const auto& b) { return a.x < b.x; }));
  // B-splines: the open one from the first point to the last, not through
  // the points between; the closed one comes back to where it started.
  const auto bspline = path(6);
  EXPECT_TRUE(Near(bspline.front(), data.front()));
  EXPECT_TRUE(Near(bspline.back(), data.back()));
  EXPECT_FALSE(PassesThrough(bspline, data[2]));
  EXPECT_TRUE(Near(path(7).front(), path(7).back()));
  EXPECT_FALSE(PassesThrough(path(7), data[0]));
  // Steps: vertical then horizontal, or horizontal then vertical.
  for (const auto& [entry, verticalFirst] : {std::pair{8, true}, std::pair{9, false}}) {
    const auto steps = path(entry);
    ASSERT_EQ(steps.size(), 9u);
    for (size_t i = 1; i < steps.size(); ++i) {
      const bool vertical = std::fabs(steps[i].x - steps[i - 1].x) < 0.01;
      EXPECT_EQ(vertical, (i % 2 == 1) == verticalFirst) << entry << " " << i;
    }
  }
}

TEST(SvgPlotTest, MarkKindsDrawTheirShapeFilledWhiteOrEmpty) {
  const struct {
    int16_t kind;
    const char* shape;
    const char* fill;  // "" for the plot's colour
  } cases[] = {
      {7, "<circle r=\"1\"", ""},
      {8, "<circle r=\"2\"", ""},
      {9, "<circle r=\"3.5\"", ""},
      {10, "<circle r=\"3.5\"", "white"},
      {11, "<circle r=\"3.5\"", "none"},
      {12, "<circle r=\"4.5\"/><circle r=\"2\"", "white"},
      {13, "<circle r=\"4.5\"/><circle r=\"2\"", "none"},
      {14, "<rect", ""},
      {15, "<rect", "white"},
      {16, "<rect", "none"},
      {17, "M0,-4.5L4.5,0L0,4.5L-4.5,0Z", ""},
      {18, "M0,-4.5L4.5,0", "white"},
      {19, "M0,-4.5L4.5,0", "none"},
      {20, "M0,-4.5L4,3L-4,3Z", ""},
      {21, "M0,-4.5L4,3", "white"},
      {22, "M0,-4.5L4,3", "none"},
      {23, "M0,4.5L4,-3L-4,-3Z", ""},
      {24, "M0,4.5L4,-3", "white"},
      {25, "M0,4.5L4,-3", "none"},
      {26, "M-4,0H4M0,-4V4", "none"},
      {27, "M-3.5,-3.5L3.5,3.5M-3.5,3.5L3.5,-3.5", "none"},
  };
  std::vector<int16_t> kinds;
  for (const auto& c : cases) kinds.push_back(c.kind);
  const std::string svg = SvgPlot(KindsScene(kinds));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const std::string def = "<g id=\"mark-" + std::to_string(c.kind) + "\">";
    const size_t at = svg.find(def);
    ASSERT_NE(at, std::string::npos) << c.kind;
    const std::string shape = svg.substr(at, svg.find("</g>", at) - at);
    EXPECT_NE(shape.find(c.shape), std::string::npos) << c.kind << ": " << shape;
    const std::string group = svg_test::PlotGroup(svg, static_cast<int>(i + 1));
    EXPECT_EQ(svg_test::PlotMarks(svg, static_cast<int>(i + 1)).size(), 5u) << c.kind;
    EXPECT_TRUE(svg_test::PlotRuns(svg, static_cast<int>(i + 1)).empty()) << c.kind;
    const size_t fill = group.find(" fill=\"");
    ASSERT_NE(fill, std::string::npos);
    const std::string value = group.substr(fill + 7, group.find('"', fill + 7) - fill - 7);
    EXPECT_EQ(value, *c.fill ? std::string(c.fill) : group.substr(group.find("stroke=\"") + 8, 7)) << c.kind;
  }
}

TEST(SvgPlotTest, BarsStandOnZeroAndStepFromIt) {
  PlotScene scene;
  const std::vector<PlotPoint> points = {{1, -2, true}, {2, 3, true}, {3, 1, true}};
  for (int16_t kind : {28, 29, 30, 31, 32, 33}) scene.series.push_back(Series(kind - 27, "b", points, kind));
  ScaleAxes(scene, {});
  const std::string svg = SvgPlot(scene);
  const svg_test::Axis x = svg_test::ReadAxis(svg, "tick-x"), y = svg_test::ReadAxis(svg, "tick-y");
  const std::regex rect("<rect x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" width=\"([-0-9.]+)\" height=\"([-0-9.]+)\"/>");
  for (int entry = 1; entry <= 6; ++entry) {
    const std::string group = svg_test::PlotGroup(svg, entry);
    std::vector<std::array<double, 4>> bars;
    for (std::sregex_iterator it(group.begin(), group.end(), rect), end; it != end; ++it) {
      bars.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    }
    ASSERT_EQ(bars.size(), 3u) << entry;
    for (size_t i = 0; i < 3; ++i) {
      const auto [bx, by, w, h] = bars[i];
      if (entry <= 3) {  // vertical: from 0 up or down to the value
        EXPECT_NEAR(x.Value(bx + w / 2), points[i].x, 0.02);
        EXPECT_NEAR(std::min(y.Value(by), y.Value(by + h)), std::min(0.0, points[i].y), 0.02);
        EXPECT_NEAR(std::max(y.Value(by), y.Value(by + h)), std::max(0.0, points[i].y), 0.02);
      } else {  // horizontal: from the left end (0 is not on X) to the value
        EXPECT_NEAR(y.Value(by + h / 2), points[i].y, 0.02);
        EXPECT_NEAR(x.Value(bx + w), points[i].x, 0.02);
      }
    }
  }
  EXPECT_NE(svg_test::PlotGroup(svg, 2).find("fill=\"white\""), std::string::npos);
  EXPECT_NE(svg_test::PlotGroup(svg, 3).find("fill=\"none\""), std::string::npos);
}

// Pixels with ink that the picture would cut: the SVG rendered with room
// around it, and what lands outside its own rectangle counted.
int InkOutside(std::string svg) {
  const std::regex size("width=\"([0-9]+)\" height=\"([0-9]+)\" viewBox=\"0 0 [0-9]+ [0-9]+\"");
  std::smatch m;
  if (!std::regex_search(svg, m, size)) return -1;
  const int w = std::stoi(m[1]), h = std::stoi(m[2]), room = 40;
  svg.replace(m.position(0), m.length(0),
              "width=\"" + std::to_string(w + 2 * room) + "\" height=\"" + std::to_string(h + 2 * room) +
                  "\" viewBox=\"" + std::to_string(-room) + " " + std::to_string(-room) + " " +
                  std::to_string(w + 2 * room) + " " + std::to_string(h + 2 * room) + "\"");
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), nullptr);
  if (!handle) return -1;
  const int sw = w + 2 * room, sh = h + 2 * room;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const RsvgRectangle viewport{0, 0, static_cast<double>(sw), static_cast<double>(sh)};
  rsvg_handle_render_document(handle, cr, &viewport, nullptr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  int ink = 0;
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < sw; ++x) {
      const bool inside = x >= room && x < room + w && y >= room && y < room + h;
      const unsigned char* p = data + y * stride + x * 4;
      if (!inside && (p[0] < 200 || p[1] < 200 || p[2] < 200)) ++ink;
    }
  }
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  return ink;
}

// The data people have, each as one line plot: on the SVG, every axis's
// labels differ, lie inside the picture, and name the positions they sit
// at (the plot's points read back through them); the braille graph
// writes the same labels and offsets.
TEST(SvgPlotTest, LabelsOfRealDataDifferFitAndNameTheirPositions) {
  auto line = [](int n, double (*x)(int), double (*y)(int)) {
    std::vector<PlotPoint> points;
    for (int i = 0; i < n; ++i) points.push_back({x(i), y(i), true});
    return points;
  };
  const struct {
    const char* what;
    std::vector<PlotPoint> points;
    bool logX, logY;
    AxisLimits xLimits = {}, yLimits = {};
  } cases[] = {
      {"time stamps",
       line(
           200, [](int i) { return 1.7e9 + i * 3600.0; }, [](int i) { return -123456789 + 1000 * std::sin(i / 10.0); }),
       false, false},
      {"1e6 offsets",
       line(
           200, [](int i) { return 1e6 + i * 0.5; }, [](int i) { return 3e6 + 1.5 * i; }),
       false, false},
      {"1e-9 spans",
       line(
           100, [](int i) { return i * 1e-11; }, [](int i) { return 1 + i * 1e-11; }),
       false, false},
      {"negative values",
       line(
           100, [](int i) { return -50.0 + i; }, [](int i) { return -1e5 - 3.3 * i * i; }),
       false, false},
      {"wide negative labels",
       line(
           50, [](int i) { return -1000000.0 - i * 1234.5; }, [](int i) { return -98765.4321 * i; }),
       false, false},
      {"a single point", {{3.5, 7.25, true}}, false, false},
      {"constant Y",
       line(
           20, [](int i) { return 1.0 * i; }, [](int) { return 4.0; }),
       false, false},
      {"log axes over 1..3e6",
       line(
           300, [](int i) { return 1.0 + i; }, [](int i) { return std::pow(1.0 + i, 2.6); }),
       true, true},
      {"fixed ends with long labels",
       line(
           300, [](int i) { return 2.0 + i; }, [](int i) { return -0.25 * i; }),
       true,
       false,
       {1.5, 987654.321, {}},
       {-75.0001, 0.0001, {}}},
  };
  for (const auto& c : cases) {
    PlotScene scene;
    scene.series.push_back(Series(1, c.what, c.points));
    std::array<AxisSetting, 4> settings{};
    settings[0].log = c.logX, settings[1].log = c.logY;
    settings[0].limits = c.xLimits, settings[1].limits = c.yLimits;
    ScaleAxes(scene, settings);
    const std::string svg = SvgPlot(scene);
    EXPECT_EQ(InkOutside(svg), 0) << c.what;
    const double width = SvgSize{}.width;
    for (const char* cls : {"tick-x", "tick-y"}) {
      const std::vector<svg_test::Label> labels = svg_test::Labels(svg, cls);
      EXPECT_GE(labels.size(), 2u) << c.what << " " << cls;
      std::set<std::string> seen;
      for (const svg_test::Label& l : labels) {
        EXPECT_TRUE(seen.insert(l.text).second) << c.what << ": " << l.text << " twice";
        const double w = SvgTextWidth(l.text, 12);
        const double from = l.anchor == "middle" ? l.x - w / 2 : l.anchor == "end" ? l.x - w : l.x;
        EXPECT_GE(from, 0) << c.what << ": " << l.text;
        EXPECT_LE(from + w, width) << c.what << ": " << l.text;
      }
    }
    // The first, middle and last points where the labels put them.
    const svg_test::Axis x = svg_test::ReadAxis(svg, "tick-x"), y = svg_test::ReadAxis(svg, "tick-y");
    const std::vector<std::vector<svg_test::Pixel>> runs = svg_test::PlotRuns(svg, 1);
    ASSERT_EQ(runs.size(), 1u) << c.what;
    const std::vector<PlotPoint>& p = scene.series[0].points;
    for (size_t i : {size_t{0}, p.size() / 2, p.size() - 1}) {
      const svg_test::Pixel at = runs[0][std::min(i, runs[0].size() - 1)];
      auto near = [](const svg_test::Axis& a, bool log, double pixel, double want) {
        if (!log)
          return std::fabs(a.Value(pixel) - want) <= std::fabs(a.ticks.back().second - a.ticks.front().second) * 1e-4;
        svg_test::Axis logs = a;
        for (auto& [position, value] : logs.ticks) value = std::log10(value);
        return std::fabs(logs.Value(pixel) - std::log10(want)) <=
               1e-4 * std::fabs(logs.ticks.back().second - logs.ticks.front().second);
      };
      EXPECT_TRUE(near(x, c.logX, at.x, p[i].x)) << c.what << " point " << i << ": x " << x.Value(at.x);
      EXPECT_TRUE(near(y, c.logY, at.y, p[i].y)) << c.what << " point " << i << ": y " << y.Value(at.y);
    }
    // The braille graph: the same labels that fit, each offset once.
    std::string text;
    for (const std::string& row : RenderGraph(scene, 80, 24).Lines()) text += row + "\n";
    for (int a : {0, 1}) {
      const AxisScale& axis = scene.axes[a];
      if (!axis.offsetLabel.empty()) {
        EXPECT_EQ(text.find(axis.offsetLabel), text.rfind(axis.offsetLabel)) << c.what;
        EXPECT_NE(text.find(axis.offsetLabel), std::string::npos) << c.what;
      }
      EXPECT_NE(text.find(axis.labels.front()), std::string::npos) << c.what << "\n" << text;
      EXPECT_NE(text.find(axis.labels.back()), std::string::npos) << c.what << "\n" << text;
    }
  }
}

TEST(SvgPlotTest, TwentyEntriesHaveTwentyColoursAndLongLegendTextIsWrappedInside) {
  PlotScene scene;
  for (int k = 1; k <= 20; ++k) {
    scene.series.push_back(
        Series(k, k == 3 ? std::string(150, 'w') : "entry " + std::to_string(k), {{0, 0, true}, {1, 1.0 * k, true}}));
  }
  FitCurve fit;
  fit.label =
      "Y=9.093506E+21-4.546525E+16X+9.092595E+10X^2@-9.092139E+4X^3@+4.545842E-2X^4@"
      "-9.091228E-9X^5@ r=9.999792E-1";
  fit.points = {{0, 0, true}, {1, 1, true}};
  scene.fit = fit;
  scene.legendStrings = {"面積 " + std::string(40, 'x') + " X^2@ 温度の変化を長い説明で書いたもの" +
                         std::string(30, 'y')};
  ScaleAxes(scene, {});
  const std::string svg = SvgPlot(scene);

  std::set<std::string> colours;
  for (int k = 1; k <= 20; ++k) {
    const std::string group = svg_test::PlotGroup(svg, k);
    colours.insert(group.substr(group.find("stroke=\"") + 8, 7));
  }
  EXPECT_EQ(colours.size(), 20u);

  EXPECT_EQ(InkOutside(svg), 0);
  // The equation's lines, put together again, are the equation; each
  // breaks before a term, never inside a number's exponent.
  const std::regex fitLine("<text class=\"fit-label\" xml:space=\"preserve\" x=\"[0-9.]+\" y=\"[0-9.]+\">(.*)</text>");
  std::vector<std::string> lines;
  for (std::sregex_iterator it(svg.begin(), svg.end(), fitLine), end; it != end; ++it) lines.push_back((*it)[1]);
  ASSERT_GE(lines.size(), 2u);
  std::string joined;
  for (const std::string& l : lines) {
    std::string text = std::regex_replace(l, std::regex("<[^>]*>"), "");
    EXPECT_TRUE(text[0] == 'Y' || text[0] == '+' || text[0] == '-' || text[0] == 'r') << text;
    joined += (text[0] == 'r' ? " " : "") + text;
  }
  EXPECT_EQ(joined,
            "Y=9.093506E+21-4.546525E+16X+9.092595E+10X2-9.092139E+4X3+4.545842E-2X4-9.091228E-9X5 r=9.999792E-1");

  // The braille graph wraps them too, and cuts a legend item longer than a row.
  const std::vector<std::string> rows = RenderGraph(scene, 60, 40).Lines();
  std::string text;
  for (const std::string& row : rows) {
    EXPECT_LE(CellWidth(row), 60) << row;
    text += row + "\n";
  }
  EXPECT_NE(text.find("┄┄ Y=9.093506E+21-4.546525E+16X+9.092595E+10X²-9.092139E+4X³\n"
                      "+4.545842E-2X⁴-9.091228E-9X⁵ r=9.999792E-1\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("X² 温度の変化\nを長い"), std::string::npos) << text;
  EXPECT_NE(text.find("\n━━ wwwwwwwww"), std::string::npos) << text;
}

// Axis records, points and fit coefficients as a state file may hold
// them (any bits): the graph draws, its labels read as finite numbers.
TEST(SvgPlotTest, AnyAxisRecordPointsAndFitDrawWithoutFault) {
  std::mt19937_64 random(20240501);
  const double special[] = {0,        -0.0,      1,   -1,    1e-300, 4.9e-324, 1.7e308, -1.7e308,
                            INFINITY, -INFINITY, NAN, 1.7e9, 1e6,    1e-9,     0.1,     3};
  auto value = [&]() {
    switch (random() % 3) {
      case 0: return special[random() % std::size(special)];
      case 1: return std::bit_cast<double>(random());
      default: return std::ldexp(static_cast<double>(random() % 2001) - 1000, static_cast<int>(random() % 120) - 60);
    }
  };
  auto maybe = [&]() { return random() % 2 ? std::optional<double>(value()) : std::nullopt; };
  for (int round = 0; round < 2000; ++round) {
    PlotScene scene;
    std::vector<PlotPoint> points;
    for (int i = 0; i < 6; ++i) {
      const double x = value(), y = value();
      points.push_back({x, y, std::isfinite(x) && std::isfinite(y)});
    }
    scene.series.push_back(Series(1, "r", points, static_cast<int16_t>(random() % 36)));
    scene.series[0].yAxis = random() % 2 ? 1 : 3;
    std::array<AxisSetting, 4> settings{};
    for (AxisSetting& a : settings) a = {random() % 3 == 0, {maybe(), maybe(), maybe()}};
    ScaleAxes(scene, settings);
    FitCurve fit;
    fit.label = "Y=1";
    for (int i = 0; i < 20; ++i) fit.points.push_back({value(), value(), true});
    scene.fit = fit;
    const std::string svg = SvgPlot(scene);
    ASSERT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    for (const AxisScale& a : scene.axes) {
      ASSERT_EQ(a.ticks.size(), a.labels.size());
      for (const std::string& l : a.labels) ASSERT_TRUE(std::isfinite(std::strtod(l.c_str(), nullptr))) << l;
    }
    EXPECT_EQ(svg.find("nan"), std::string::npos) << svg.substr(svg.find("nan") - 200, 300);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
    RenderGraph(scene, 80, 24);
  }
}

TEST(GraphViewTest, DrawsBrailleAxesAndTheLegendInEachPlotsColour) {
  const GraphView view = RenderGraph(Scene(), 60, 16);
  const std::vector<std::string> lines = view.Lines();
  ASSERT_EQ(lines.size(), 16u);
  // The last rows: x labels, then the legend with both plots.
  EXPECT_NE(lines[14].find("0"), std::string::npos);
  EXPECT_NE(lines[14].find("10"), std::string::npos);
  EXPECT_NE(lines[15].find("━━ a<b & \"c\""), std::string::npos);
  EXPECT_NE(lines[15].find(" ● 絶対値"), std::string::npos);  // its mark, not a line
  EXPECT_EQ(lines[12].substr(0, 5), " 0┤");                   // the y labels end at the axis
  EXPECT_EQ(lines[13].find("└"), lines[12].find("┤"));

  // Dots of plot 1 in its colour, of plot 2 in another; the left end of the
  // line sits at the origin, in the bottom row of the plot area.
  int dots1 = 0, dots2 = 0;
  for (const GraphCell& c : view.cells) {
    if (c.glyph.size() != 3 || static_cast<unsigned char>(c.glyph[0]) != 0xE2 ||
        static_cast<unsigned char>(c.glyph[1]) < 0xA0 || static_cast<unsigned char>(c.glyph[1]) > 0xA3) {
      continue;
    }
    if (c.colour == GraphColour(0)) ++dots1;
    if (c.colour == GraphColour(1)) ++dots2;
  }
  EXPECT_GT(dots1, 10);
  EXPECT_GE(dots2, 1);
  EXPECT_NE(GraphColour(0), GraphColour(1));
  const GraphCell& origin = view.at(3, 12);
  EXPECT_EQ(origin.glyph, "⣀") << lines[12];  // the line leaves (0, 0) flat

  // A double-width legend character takes two cells.
  int wide = 0;
  for (int c = 0; c < view.columns; ++c) wide += view.at(c, 15).span == 2 ? 1 : 0;
  EXPECT_EQ(wide, 3);
}

TEST(GraphViewTest, TinySizesAndEmptyScenesStillDraw) {
  PlotScene empty;
  ScaleAxes(empty, {});
  for (auto [w, h] : {std::pair{1, 1}, std::pair{20, 8}, std::pair{200, 60}}) {
    const GraphView v = RenderGraph(empty, w, h);
    EXPECT_GE(v.columns, 20);
    EXPECT_GE(v.rows, 8);
  }
  PlotScene many = Scene();
  for (int i = 0; i < 18; ++i) many.series.push_back(many.series[0]);
  ScaleAxes(many, {});
  EXPECT_EQ(RenderGraph(many, 20, 8).rows, 8);  // the legend gives way to the plot
}

}  // namespace
}  // namespace graph
