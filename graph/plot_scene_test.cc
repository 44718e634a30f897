#include "graph/plot_scene.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "graph/graph_view.h"
#include "graph/svg_plot.h"
#include "graph/svg_test_reader.h"
#include "pc98/dos_files.h"
#include "testing/temp_folder.h"
#include "util/shift_jis.h"

namespace graph {
namespace {

namespace fs = std::filesystem;

TEST(AxisScaleTest, RangesEndOnTicksAndLabelsReadBack) {
  const struct {
    double lo, hi;
    bool log;
    double wantLo, wantHi;
    std::vector<std::string> labels;
  } cases[] = {
      {0.13, 0.92, false, 0, 1, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
      {-3, 7, false, -4, 8, {"-4", "-2", "0", "2", "4", "6", "8"}},
      {5, 5, false, 4.4, 5.6, {"4.4", "4.6", "4.8", "5.0", "5.2", "5.4", "5.6"}},
      {1, 0, false, 0, 1, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},  // no data
      {0.02, 300, true, 0.01, 1000, {"0.01", "0.1", "1", "10", "100", "1000"}},
      {3, 3, true, 1, 10, {"1", "10"}},
      {1e-5, 2e-5, false, 1e-5, 2e-5, {"1e-05", "1.2e-05", "1.4e-05", "1.6e-05", "1.8e-05", "2e-05"}},
  };
  for (const auto& c : cases) {
    AxisScale s = MakeAxisScale(c.lo, c.hi, c.log);
    EXPECT_NEAR(s.lo, c.wantLo, 1e-15) << c.lo;
    EXPECT_NEAR(s.hi, c.wantHi, 1e-12) << c.hi;
    EXPECT_EQ(s.labels, c.labels) << c.lo << " " << c.hi;
    ASSERT_EQ(s.ticks.size(), s.labels.size());
    for (size_t i = 0; i < s.ticks.size(); ++i) {
      EXPECT_NEAR(std::stod(s.labels[i]), s.ticks[i], std::fabs(s.ticks[i]) * 1e-9 + 1e-12);
    }
  }
  AxisScale log = MakeAxisScale(1, 100, true);
  EXPECT_DOUBLE_EQ(log.Fraction(10), 0.5);
  EXPECT_TRUE(std::isnan(log.Fraction(0)));
  EXPECT_TRUE(std::isnan(log.Fraction(-1)));
}

class PlotSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files_.MapDrive(0, dir_));
    segment_.FillDefaults();
  }

  addinrt::DataFileEntryView Add(const std::string& path, const std::string& legendUtf8) {
    addinrt::DataFileTableView table = segment_.dataFileTable();
    const int k = table.count() + 1;
    table.set_count(static_cast<int16_t>(k));
    addinrt::DataFileEntryView e = table.entry(k);
    e.CopyFrom(table.entry(0), addinrt::DataFileEntryView::kSize);
    e.set_path(path);
    e.set_legend(util::Utf8ToCp932(legendUtf8));
    return e;
  }

  kxtest::TempFolder temp_{"plot_scene"};
  const fs::path dir_ = temp_.path();
  pc98::DosFiles files_;
  pc98::Memory memory_;
  state::HostSegment segment_{memory_, 0x2000};
};

TEST_F(PlotSceneTest, ReadsEveryEntryOnItsAxesAndSaysWhatIsMissing) {
  std::ofstream(dir_ / "A.DAT", std::ios::binary) << "1 10\r\n2 -5\r\n3 1000\r\n";
  std::ofstream(dir_ / "B.DAT", std::ios::binary) << "1 2\r\n2 x\r\n3 4\r\n";
  Add("A:\\A.DAT", "実数部");
  Add("A:\\B.DAT", "");
  Add("A:\\GONE.DAT", "gone");
  addinrt::DataFileEntryView second = Add("A:\\A.DAT", "right");
  second.set_yAxis(1);
  segment_.axisTable().record(1).set_axisLog(1);

  PlotScene scene = BuildPlotScene(segment_, files_);
  ASSERT_EQ(scene.series.size(), 4u);
  EXPECT_EQ(scene.series[0].legend, "実数部 real part");  // FFT's name, and the English
  EXPECT_EQ(scene.series[0].points.size(), 3u);
  EXPECT_EQ(scene.series[0].note, "");
  EXPECT_EQ(scene.series[1].legend, "B.DAT");  // no legend: the file's name
  ASSERT_EQ(scene.series[1].points.size(), 3u);  // a point, the gap, a point
  EXPECT_FALSE(scene.series[1].points[1].valid);
  EXPECT_EQ(scene.series[1].note, "A:\\B.DAT: 1 line not numbers (line 2), drawn as a gap");
  EXPECT_TRUE(scene.series[2].points.empty());
  EXPECT_EQ(scene.series[2].note, "A:\\GONE.DAT: cannot be read: No such file or directory");
  EXPECT_EQ(scene.series[3].yAxis, 3);

  // The log Y axis leaves out the negative value; the second Y axis is
  // linear and scaled on its own.
  EXPECT_TRUE(scene.axisUsed[3]);
  EXPECT_FALSE(scene.axisUsed[2]);
  EXPECT_TRUE(scene.axes[1].log);
  EXPECT_EQ(scene.axes[1].lo, 1);
  EXPECT_EQ(scene.axes[1].hi, 1000);
  EXPECT_FALSE(scene.axes[3].log);
  EXPECT_EQ(scene.axes[3].lo, -200);
}

// Per pixel column, the lowest and highest y the polylines pass through.
std::map<int, std::pair<double, double>> ColumnExtents(const std::vector<std::vector<svg_test::Pixel>>& runs) {
  std::map<int, std::pair<double, double>> out;
  auto add = [&out](int c, double y) {
    auto [it, fresh] = out.try_emplace(c, y, y);
    if (!fresh) it->second = {std::min(it->second.first, y), std::max(it->second.second, y)};
  };
  for (const auto& run : runs) {
    for (size_t i = 0; i < run.size(); ++i) {
      const svg_test::Pixel a = run[i], b = i + 1 < run.size() ? run[i + 1] : run[i];
      const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
      for (int c = static_cast<int>(std::floor(x0)); c <= static_cast<int>(std::floor(x1)); ++c) {
        // The segment's part inside column c.
        const double from = std::max(x0, static_cast<double>(c)), to = std::min(x1, c + 1.0);
        for (double x : {from, to}) {
          const double t = b.x == a.x ? 0 : (x - a.x) / (b.x - a.x);
          add(c, a.y + (b.y - a.y) * std::clamp(t, 0.0, 1.0));
        }
        if (b.x == a.x) add(c, b.y);
      }
    }
  }
  return out;
}

TEST_F(PlotSceneTest, ALargeFileDrawsTheSamePixelsAsEveryPointWouldInALittleSvg) {
  // 600,000 noisy points, X running forth, back and forth again, with
  // gaps (a value too large for a double): read in parts, twice.
  std::string file;
  for (int i = 0; i < 600000; ++i) {
    const double x = i < 200000 ? i : i < 300000 ? 400000 - i : i - 200000.0;
    if (i % 99991 == 5) {
      file += std::to_string(x) + " 1e999\r\n";
      continue;
    }
    const double y = std::sin(i / 5000.0) + ((i * 7919LL) % 1000) / 2000.0;
    char line[64];
    std::snprintf(line, sizeof line, "%.1f %.6f\r\n", x, y);
    file += line;
  }
  std::ofstream(dir_ / "BIG.DAT", std::ios::binary) << file;
  Add("A:\\BIG.DAT", "big");

  const SvgArea area = SvgPlotArea(AxesInUse(segment_));
  SceneOptions options;
  options.columns = area.columns, options.rows = area.rows;
  options.threads = 3;
  const PlotScene small = BuildPlotScene(segment_, files_, options);
  ASSERT_EQ(small.series.size(), 1u);
  EXPECT_EQ(small.series[0].note, "");
  EXPECT_EQ(small.series[0].pointsRead, 600000);
  EXPECT_LT(small.series[0].points.size(), 20000u);

  PlotScene full;
  full.series.push_back(small.series[0]);
  full.series[0].points = ReadPlotData(file, RequestOf(segment_.dataFileTable().entry(1))).points;
  ScaleAxes(full, AxisSettings(segment_));
  EXPECT_EQ(full.axes[0].lo, small.axes[0].lo);
  EXPECT_EQ(full.axes[1].hi, small.axes[1].hi);

  const std::string smallSvg = SvgPlot(small), fullSvg = SvgPlot(full);
  EXPECT_LT(smallSvg.size(), 400000u);
  EXPECT_GT(fullSvg.size(), 5000000u);
  const auto smallRuns = svg_test::PlotRuns(smallSvg, 1), fullRuns = svg_test::PlotRuns(fullSvg, 1);
  EXPECT_EQ(smallRuns.size(), fullRuns.size());  // the gaps stay
  const auto want = ColumnExtents(fullRuns), got = ColumnExtents(smallRuns);
  ASSERT_EQ(got.size(), want.size());
  for (const auto& [column, extent] : want) {
    ASSERT_TRUE(got.count(column)) << column;
    EXPECT_NEAR(got.at(column).first, extent.first, 0.02) << column;
    EXPECT_NEAR(got.at(column).second, extent.second, 0.02) << column;
  }

  // The braille graph may read it once, its X in fine buckets: the nearest,
  // a few dots away from reading it exactly.
  SceneOptions once, twice;
  once.exact = false;
  const GraphView near = RenderGraph(BuildPlotScene(segment_, files_, once), 100, 30);
  const GraphView exact = RenderGraph(BuildPlotScene(segment_, files_, twice), 100, 30);
  int differ = 0, dots = 0;
  for (size_t i = 0; i < exact.cells.size(); ++i) {
    const bool braille = exact.cells[i].glyph.size() == 3 && exact.cells[i].glyph[0] == '\xE2' &&
                         (exact.cells[i].glyph[1] & 0xFC) == 0xA0;
    dots += braille;
    differ += exact.cells[i].glyph != near.cells[i].glyph;
  }
  EXPECT_GT(dots, 500);
  EXPECT_LT(differ, dots / 20);
}

TEST_F(PlotSceneTest, AxisRecordsFixRangesAndStepsAndUAndRCarryTheirOwnPlots) {
  std::ofstream(dir_ / "A.DAT", std::ios::binary) << "1 10\r\n5 200\r\n9 3000\r\n";
  std::ofstream(dir_ / "B.DAT", std::ios::binary) << "-50 -1\r\n50 1\r\n";
  Add("A:\\A.DAT", "a");
  addinrt::DataFileEntryView b = Add("A:\\B.DAT", "b");
  b.set_xAxis(1);
  b.set_yAxis(1);
  auto fix = [&](int record, double lo, double hi, double step, bool byte26) {
    addinrt::AxisRecordView r = segment_.axisTable().record(record);
    r.set_axisReal0(lo), r.set_axisReal8(hi), r.set_axisReal16(step);
    r.SetU8(addinrt::AxisRecordView::kByte24, 1);
    r.SetU8(addinrt::AxisRecordView::kByte25, 1);
    r.SetU8(addinrt::AxisRecordView::kByte26, byte26 ? 1 : 0);
  };
  fix(0, 0, 12, 3, true);        // X: 0..12 by 3
  fix(1, 1, 1e4, 0, false);      // Y: log, 1..10^4
  segment_.axisTable().record(1).set_axisLog(1);
  fix(2, -100, 100, 0, false);   // U: -100..100, step from the data
  // R: scale clear's values (bytes 0): from the data.
  segment_.axisTable().record(3).set_axisReal0(-1);

  const PlotScene scene = BuildPlotScene(segment_, files_);
  EXPECT_EQ(scene.axes[0].lo, 0);
  EXPECT_EQ(scene.axes[0].hi, 12);
  EXPECT_EQ(scene.axes[0].ticks, (std::vector<double>{0, 3, 6, 9, 12}));
  EXPECT_TRUE(scene.axes[1].log);
  EXPECT_EQ(scene.axes[1].ticks, (std::vector<double>{1, 10, 100, 1000, 10000}));
  EXPECT_EQ(scene.axes[2].lo, -100);
  EXPECT_EQ(scene.axes[2].hi, 100);
  EXPECT_EQ(scene.axes[3].lo, -1);
  EXPECT_EQ(scene.axes[3].hi, 1);
  EXPECT_TRUE(scene.axisUsed[2] && scene.axisUsed[3]);

  // In the SVG, each plot sits where its own axes' labels say.
  const std::string svg = SvgPlot(scene);
  const svg_test::Axis u = svg_test::ReadAxis(svg, "tick-x2"), r = svg_test::ReadAxis(svg, "tick-y2");
  const auto runs = svg_test::PlotRuns(svg, 2);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(u.Value(runs[0][0].x), -50, 0.1);
  EXPECT_NEAR(r.Value(runs[0][1].y), 1, 0.01);
  const svg_test::Axis x = svg_test::ReadAxis(svg, "tick-x");
  EXPECT_NEAR(x.Value(svg_test::PlotRuns(svg, 1)[0][1].x), 5, 0.02);

  // A fixed range that is reversed is not taken; its step of 1 still is.
  fix(0, 5, 1, 1, true);
  const AxisScale fromData = BuildPlotScene(segment_, files_).axes[0];
  EXPECT_EQ(fromData.lo, 1);
  EXPECT_EQ(fromData.hi, 9);
  EXPECT_EQ(fromData.ticks.size(), 9u);
}

TEST_F(PlotSceneTest, LegendStringsAndTheFitCurveWithItsEquationAreOnTheGraph) {
  std::ofstream(dir_ / "A.DAT", std::ios::binary) << "1 3\r\n2 5\r\n4 9\r\n";
  Add("A:\\A.DAT", "a");
  segment_.legendStringTable().entry(2).set_stringText(util::Utf8ToCp932("面積 X^2@ \\^ end"));
  addinrt::FitResultView fit = segment_.fitResult();
  fit.set_fitKind(1);
  fit.set_coefficientCount(2);
  fit.set_coefficient(0, 1);
  fit.set_coefficient(1, 2);
  fit.set_correlation(1);

  const PlotScene scene = BuildPlotScene(segment_, files_);
  ASSERT_EQ(scene.legendStrings, (std::vector<std::string>{"面積 X^2@ \\^ end"}));
  ASSERT_TRUE(scene.fit);
  EXPECT_EQ(scene.fit->label, "Y=1.000000+2.000000X r=1.000000");
  // Over the data's X range, on the line.
  EXPECT_EQ(scene.fit->points.front().x, 1);
  EXPECT_EQ(scene.fit->points.back().x, 4);
  for (const PlotPoint& p : scene.fit->points) EXPECT_NEAR(p.y, 1 + 2 * p.x, 1e-12);

  const std::string svg = SvgPlot(scene);
  EXPECT_NE(svg.find("面積 X<tspan class=\"raised\" dy=\"-4\" font-size=\"8.4\">2</tspan>"
                     "<tspan dy=\"4\"> ^ end</tspan>"),
            std::string::npos);
  EXPECT_NE(svg.find("<g class=\"fit\" data-label=\"Y=1.000000+2.000000X r=1.000000\""), std::string::npos);
  EXPECT_NE(svg.find("font-family=\"'Noto Sans CJK JP'"), std::string::npos);
  EXPECT_NE(svg.find(", sans-serif\""), std::string::npos);

  std::string text;
  for (const std::string& line : RenderGraph(scene, 60, 20).Lines()) text += line + "\n";
  EXPECT_NE(text.find("面積 X² ^ end"), std::string::npos);
  EXPECT_NE(text.find("┄┄ Y=1.000000+2.000000X r=1.000000"), std::string::npos);

  // A user function the expression reader cannot take has no curve, and
  // the graph says so.
  fit.set_fitKind(9);
  fit.set_fitFunction(0, "%00*EXP(");
  const PlotScene user = BuildPlotScene(segment_, files_);
  EXPECT_FALSE(user.fit);
  EXPECT_NE(user.fitNote.find("the fit's user function"), std::string::npos);
}

}  // namespace
}  // namespace graph
