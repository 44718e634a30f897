// GCC 12 warns about its own <regex> internals (a known false positive).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "graph/svg_plot.h"

#include <cmath>

#include <gtest/gtest.h>

#include "graph/graph_view.h"
#include "graph/svg_test_reader.h"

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
  // tick "1" and 5 at log10(5) of the decade.
  const std::vector<std::vector<svg_test::Pixel>> runs = svg_test::PlotRuns(svg, 1);
  ASSERT_EQ(runs.size(), 2u);
  ASSERT_EQ(runs[0].size(), 1u);
  const svg_test::Axis y = svg_test::ReadAxis(svg, "tick-y");
  ASSERT_EQ(y.ticks.size(), 2u);
  EXPECT_EQ(y.ticks[0].second, 1);
  EXPECT_EQ(y.ticks[1].second, 10);
  EXPECT_NEAR(runs[0][0].y, y.ticks[0].first, 0.01);
  EXPECT_NEAR(y.Value(runs[1][1].y), 1 + 9 * std::log10(5.0), 0.01);
  EXPECT_NE(svg.find("A:\\B.DAT: line 2: column 2 is not a number"), std::string::npos);
}

TEST(GraphViewTest, DrawsBrailleAxesAndTheLegendInEachPlotsColour) {
  const GraphView view = RenderGraph(Scene(), 60, 16);
  const std::vector<std::string> lines = view.Lines();
  ASSERT_EQ(lines.size(), 16u);
  // The last rows: x labels, then the legend with both plots.
  EXPECT_NE(lines[14].find("0"), std::string::npos);
  EXPECT_NE(lines[14].find("10"), std::string::npos);
  EXPECT_NE(lines[15].find("━━ a<b & \"c\""), std::string::npos);
  EXPECT_NE(lines[15].find("━━ 絶対値"), std::string::npos);
  EXPECT_EQ(lines[12].substr(0, 5), " 0┤");  // the y labels end at the axis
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
