#include "graph/plot_scene.h"

#include <gmpxx.h>
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "graph/draw_commands.h"
#include "graph/graph_view.h"
#include "graph/point_summary.h"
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
      {3, 3, true, 1, 10, {"1", "2", "5", "10"}},  // a decade alone: 2 and 5 labelled too
      {1e-5, 2e-5, false, 1e-5, 2e-5, {"1e-5", "1.2e-5", "1.4e-5", "1.6e-5", "1.8e-5", "2e-5"}},
      {0, 1e5, false, 0, 1e5, {"0", "2e4", "4e4", "6e4", "8e4", "1e5"}},
      {-0.5, 0.25, false, -0.5, 0.3, {"-0.5", "-0.4", "-0.3", "-0.2", "-0.1", "0.0", "0.1", "0.2", "0.3"}},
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
  // A fixed step the labels need more digits for.
  EXPECT_EQ(MakeAxisScale(0, 1, false, {0, 1, 0.25}).labels,
            (std::vector<std::string>{"0.00", "0.25", "0.50", "0.75", "1.00"}));
  AxisScale log = MakeAxisScale(1, 100, true);
  EXPECT_DOUBLE_EQ(log.Fraction(10), 0.5);
  EXPECT_TRUE(std::isnan(log.Fraction(0)));
  EXPECT_TRUE(std::isnan(log.Fraction(-1)));
}

// Ticks a step apart and their labels read back with the axis's offset.
void ExpectLabelsReadBack(const AxisScale& s, const std::string& what) {
  ASSERT_EQ(s.ticks.size(), s.labels.size()) << what;
  ASSERT_GE(s.ticks.size(), 2u) << what;
  const double step = s.ticks[1] - s.ticks[0];
  std::set<std::string> seen;
  for (size_t i = 0; i < s.ticks.size(); ++i) {
    EXPECT_TRUE(seen.insert(s.labels[i]).second) << what << ": " << s.labels[i] << " twice";
    EXPECT_LE(s.labels[i].size(), 7u) << what << ": " << s.labels[i];
    const double offset = s.offsetLabel.empty() ? 0 : std::stod(s.offsetLabel);
    EXPECT_NEAR(std::stod(s.labels[i]) + offset, s.ticks[i], std::fabs(step) * 1e-3) << what << ": " << s.labels[i];
  }
}

TEST(AxisScaleTest, LabelsTellTicksApartWithAnOffsetWhenTheyShareLeadingDigits) {
  const struct {
    const char* what;
    double lo, hi;
    const char* offset;
    std::vector<std::string> labels;  // empty: only that they read back
  } cases[] = {
      {"time stamps", 1.7e9, 1.7e9 + 99 * 3600, "+1.7e9", {"0", "1e5", "2e5", "3e5", "4e5"}},
      {"1e6 offset", 1e6, 1e6 + 100, "+1e6", {"0", "20", "40", "60", "80", "100"}},
      {"negative", -123457789, -123455789, "-1.2345e8", {"-8000", "-7500", "-7000", "-6500", "-6000", "-5500"}},
      {"a block edge between", 1699999000, 1700001000, "+1.7e9", {"-1000", "-500", "0", "500", "1000"}},
      {"1e-9 span", 1, 1 + 1e-9, "+1", {"0", "2e-10", "4e-10", "6e-10", "8e-10", "1e-9"}},
      {"tiny values", 0, 1e-9, "", {"0", "2e-10", "4e-10", "6e-10", "8e-10", "1e-9"}},
      {"three shared digits", 1000, 1001, "", {"1000.0", "1000.2", "1000.4", "1000.6", "1000.8", "1001.0"}},
      {"years", 1990, 2010, "", {}},
      {"one point far out", 1.7e9, 1.7e9, "", {}},
      {"1e15 and a half", 1e15, 1e15 + 0.5, "+1e15", {}},
  };
  for (const auto& c : cases) {
    const AxisScale s = MakeAxisScale(c.lo, c.hi, false);
    EXPECT_EQ(s.offsetLabel, c.offset) << c.what;
    if (!c.labels.empty()) {
      EXPECT_EQ(s.labels, c.labels) << c.what;
    }
    ExpectLabelsReadBack(s, c.what);
  }
}

TEST(AxisScaleTest, TheEndsOfTheDoubleRangeStillGiveTicksAndLabels) {
  const double tiny = 4.9e-324, huge = 1.7e308;
  const struct {
    double lo, hi;
    bool log;
    AxisLimits limits;
  } cases[] = {
      {-huge, huge, false, {}},      {tiny, 2 * tiny, false, {}},
      {1e-320, 3e-320, false, {}},   {tiny, huge, true, {}},
      {tiny, tiny, true, {}},        {huge, huge, true, {}},
      {huge, huge, false, {}},       {0, 1, false, {-huge, huge, huge / 10}},
      {0, 1, false, {0, 1, 1e-300}}, {1, 2, true, {tiny, huge, {}}},
  };
  for (const auto& c : cases) {
    const AxisScale s = MakeAxisScale(c.lo, c.hi, c.log, c.limits);
    EXPECT_TRUE(std::isfinite(s.lo) && std::isfinite(s.hi) && s.lo < s.hi) << c.lo << " " << c.hi;
    ASSERT_EQ(s.ticks.size(), s.labels.size());
    EXPECT_GE(s.ticks.size(), 1u);
    EXPECT_LE(s.ticks.size(), 1001u);
    EXPECT_TRUE(std::isfinite(s.offset));
    for (const std::string& l : s.labels) EXPECT_TRUE(std::isfinite(std::strtod(l.c_str(), nullptr))) << l;
  }
}

TEST(AxisScaleTest, LogAxesHaveMinorTicksAndLabelTheirFixedEnds) {
  // 1 .. 3e6 from the data: whole decades, 2..9 x 10^k between.
  AxisScale s = MakeAxisScale(1, 3e6, true);
  EXPECT_EQ(s.labels, (std::vector<std::string>{"1", "10", "100", "1000", "10000", "1e5", "1e6", "1e7"}));
  EXPECT_EQ(s.minorTicks.size(), 7u * 8);
  EXPECT_DOUBLE_EQ(s.minorTicks.front(), 2);
  EXPECT_DOUBLE_EQ(s.minorTicks.back(), 9e6);
  // 1e6 .. 3e6: a decade alone has its 2 and 5 labelled.
  s = MakeAxisScale(1e6, 3e6, true);
  EXPECT_EQ(s.labels, (std::vector<std::string>{"1e6", "2e6", "5e6", "1e7"}));
  EXPECT_EQ(s.minorTicks.size(), 6u);
  // Fixed ends off a decade are labelled where they are.
  s = MakeAxisScale(5, 500, true, {3, 3e6, {}});
  EXPECT_EQ(s.lo, 3);
  EXPECT_EQ(s.hi, 3e6);
  EXPECT_EQ(s.labels, (std::vector<std::string>{"3", "10", "100", "1000", "10000", "1e5", "1e6", "3e6"}));
  // Many decades: labels every fourth, the decades between minor.
  s = MakeAxisScale(1e-20, 1e20, true);
  EXPECT_EQ(s.ticks.size(), 11u);
  EXPECT_EQ(s.labels[5], "1");
  EXPECT_EQ(s.labels[6], "10000");
  EXPECT_EQ(s.minorTicks.size(), 30u);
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
  EXPECT_EQ(scene.series[1].legend, "B.DAT");    // no legend: the file's name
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
  fix(0, 0, 12, 3, true);    // X: 0..12 by 3
  fix(1, 1, 1e4, 0, false);  // Y: log, 1..10^4
  segment_.axisTable().record(1).set_axisLog(1);
  fix(2, -100, 100, 0, false);  // U: -100..100, step from the data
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

void WriteLines(const fs::path& path, int n, const std::function<std::pair<double, double>(int)>& point) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    char line[80];
    const auto [x, y] = point(i);
    std::snprintf(line, sizeof line, "%.17g %.17g\r\n", x, y);
    text += line;
  }
  std::ofstream(path, std::ios::binary) << text;
}

TEST_F(PlotSceneTest, TheFitCurveDrawnIsTheExactCurveOfTheStoredDoublesWithinAPixel) {
  // Each fitted by the fit command, then drawn: every vertex of the curve
  // inside the frame against the stored doubles evaluated exactly at the
  // X its pixel stands for.
  const struct {
    const char* what;
    std::function<std::pair<double, double>(int)> point;
    FitRequest request;
  } cases[] = {
      {"time stamps",
       [](int i) {
         return std::pair{1.7e9 + i * 3600.0, -123456789 + 1000 * std::sin(i / 10.0)};
       },
       {FitModel::kPolynomial, 2}},
      {"1e6 offsets",
       [](int i) {
         return std::pair{1e6 + i * 0.5, 3e6 + 1.5 * i + std::sin(i * 1.7)};
       },
       {FitModel::kPolynomial, 3}},
      {"1e6 offsets, poly5",
       [](int i) {
         return std::pair{1e6 + i * 0.5, 3e6 + 1.5 * i + std::sin(i * 1.7)};
       },
       {FitModel::kPolynomial, 5}},
      {"negative values",
       [](int i) {
         return std::pair{-50.0 + i, -1e5 - 3.3 * i * i};
       },
       {FitModel::kPolynomial, 4}},
      {"time stamps, exp",
       [](int i) {
         return std::pair{1.7e9 + i * 3600.0, std::exp(i / 60.0)};
       },
       {FitModel::kExponential, 1}},
  };
  WriteLines(dir_ / "A.DAT", 1, [](int) { return std::pair{0.0, 0.0}; });
  Add("A:\\A.DAT", "a");
  for (const auto& c : cases) {
    WriteLines(dir_ / "A.DAT", 200, c.point);
    util::Result<EntryFit> fit = FitEntry(segment_, files_, 1, c.request);
    ASSERT_TRUE(fit.ok()) << c.what << ": " << fit.error();
    const SvgArea area = SvgPlotArea(AxesInUse(segment_));
    SceneOptions options;
    options.columns = area.columns, options.rows = area.rows;
    const std::string svg = SvgPlot(BuildPlotScene(segment_, files_, options));
    const svg_test::Axis x = svg_test::ReadAxis(svg, "tick-x"), y = svg_test::ReadAxis(svg, "tick-y");
    const svg_test::Box frame = svg_test::Frame(svg);
    int checked = 0;
    for (const std::vector<svg_test::Pixel>& run : svg_test::FitRuns(svg)) {
      for (const svg_test::Pixel& p : run) {
        if (p.y <= frame.top + 0.5 || p.y >= frame.top + frame.height - 0.5) continue;  // clipped
        const double at = x.Value(p.x);
        double want;
        if (c.request.model == FitModel::kExponential) {
          want = static_cast<double>(expq(static_cast<__float128>(fit->fit.coefficients[0]) +
                                          static_cast<__float128>(fit->fit.coefficients[1]) * at));
        } else {
          mpq_class exact = 0;
          for (size_t k = fit->fit.coefficients.size(); k-- > 0;)
            exact = exact * mpq_class(at) + mpq_class(fit->fit.coefficients[k]);
          want = exact.get_d();
        }
        EXPECT_NEAR(p.y, y.PixelOf(want), 1.0) << c.what << " at " << at;
        ++checked;
      }
    }
    // The poly5's stored doubles miss the data by far, and its curve
    // leaves the frame; the others run across it.
    if (c.request.degree == 5) {
      EXPECT_TRUE(fit->fit.StoredCurveStrays()) << c.what;
    } else {
      EXPECT_GT(checked, 500) << c.what;
    }
  }
}

TEST_F(PlotSceneTest, RangesAndTheFitCurveFollowWhatIsShownAndWhatWasFitted) {
  // y = x^2 over 0..100; a sliver of another file at 40..45.
  WriteLines(dir_ / "WIDE.DAT", 101, [](int i) { return std::pair{1.0 * i, 1.0 * i * i}; });
  WriteLines(dir_ / "SLIVER.DAT", 6, [](int i) { return std::pair{40.0 + i, 100.0 + i}; });
  Add("A:\\WIDE.DAT", "wide");
  Add("A:\\SLIVER.DAT", "sliver");

  // The fit's curve over the entry fitted, while FitResult holds that fit.
  ASSERT_TRUE(FitEntry(segment_, files_, 2, {FitModel::kPolynomial, 1}).ok());
  const FittedEntry fitted = FittedEntry::Of(2, segment_.fitResult());
  SceneOptions options;
  options.fitted = &fitted;
  PlotScene scene = BuildPlotScene(segment_, files_, options);
  ASSERT_TRUE(scene.fit);
  EXPECT_EQ(scene.fit->points.front().x, 40);
  EXPECT_EQ(scene.fit->points.back().x, 45);
  segment_.fitResult().set_coefficient(0, 7);  // another fit now
  scene = BuildPlotScene(segment_, files_, options);
  EXPECT_EQ(scene.fit->points.front().x, 0);
  EXPECT_EQ(scene.fit->points.back().x, 100);

  // A fixed X range: Y from the points inside it, and the other way round.
  auto fix = [&](int record, std::optional<double> lo, std::optional<double> hi) {
    addinrt::AxisRecordView r = segment_.axisTable().record(record);
    r.SetU8(addinrt::AxisRecordView::kByte24, lo ? 1 : 0);
    r.SetU8(addinrt::AxisRecordView::kByte25, hi ? 1 : 0);
    r.set_axisReal0(lo.value_or(0));
    r.set_axisReal8(hi.value_or(0));
  };
  fix(0, 0, 10);
  scene = BuildPlotScene(segment_, files_);
  EXPECT_EQ(scene.axes[1].lo, 0);
  EXPECT_EQ(scene.axes[1].hi, 100);
  EXPECT_EQ(scene.fit->points.back().x, 10);  // the curve stays inside the axis
  fix(0, std::nullopt, std::nullopt);
  fix(1, std::nullopt, 25);
  scene = BuildPlotScene(segment_, files_);
  EXPECT_EQ(scene.axes[0].lo, 0);
  EXPECT_EQ(scene.axes[0].hi, 5);
  // The same from points held (ScaleAxes), as the braille graph's nearest has them.
  PlotScene held = scene;
  ScaleAxes(held, AxisSettings(segment_));
  EXPECT_EQ(held.axes[0].hi, 5);
  // A log X axis shows no X at or below 0: their Y stretch nothing.
  fix(1, std::nullopt, std::nullopt);
  WriteLines(dir_ / "WIDE.DAT", 3, [](int i) { return std::pair{1.0 * i, i == 0 ? -1e6 : 10.0 * i}; });
  segment_.axisTable().record(0).set_axisLog(1);
  scene = BuildPlotScene(segment_, files_);
  EXPECT_EQ(scene.axes[1].lo, 0);  // 10 .. 105, not down to -1e6
}

// A data file of n lines, each padded with a column the plot does not
// read, so that even a few points make a file too large to hold.
std::string PaddedFile(int n, const std::function<std::string(int)>& line) {
  int64_t filled = 0, bytes = 0;
  for (int i = 0; i < n; ++i) {
    const size_t length = line(i).size();
    filled += length > 0 ? 1 : 0;
    bytes += static_cast<int64_t>(length) + 1;
  }
  const int64_t wanted = std::max<int64_t>(3, (4800000 - bytes) / std::max<int64_t>(filled, 1));
  const std::string pad = " " + std::string(static_cast<size_t>(wanted), 'p');
  std::string file;
  for (int i = 0; i < n; ++i) {
    const std::string l = line(i);
    file += l + (l.empty() ? "" : pad) + "\n";
  }
  return file;
}

std::string Xy(double x, double y) {
  char line[64];
  std::snprintf(line, sizeof line, "%.9g %.6f", x, y);
  return line;
}

double Noise(int i) { return ((i * 7919LL) % 1000) / 2000.0; }

bool SamePoints(const std::vector<PlotPoint>& a, const std::vector<PlotPoint>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].valid != b[i].valid) return false;
    if (a[i].valid && (std::memcmp(&a[i].x, &b[i].x, 8) != 0 || std::memcmp(&a[i].y, &b[i].y, 8) != 0)) return false;
  }
  return true;
}

TEST_F(PlotSceneTest, ALargeFileReadOnceKeepsWhatEveryPointWouldAtTheSvgsResolution) {
  // Each file too large to hold, read on three threads for an SVG: what
  // the scene keeps is, point for point, what a summary of every point
  // on the scene's axes keeps. A line with its X from the data is read
  // once (the runs across a column's edge again); one whose X range is
  // fixed once straight into its summary; marks, bars, %00 and X that
  // jumps about (more runs than kept) twice.
  constexpr int n = 200000;
  auto fix = [](state::HostSegment& segment, int record, std::optional<double> lo, std::optional<double> hi) {
    addinrt::AxisRecordView r = segment.axisTable().record(record);
    r.SetU8(addinrt::AxisRecordView::kByte24, lo ? 1 : 0);
    r.SetU8(addinrt::AxisRecordView::kByte25, hi ? 1 : 0);
    r.set_axisReal0(lo.value_or(0));
    r.set_axisReal8(hi.value_or(0));
  };
  using Setup = std::function<void(state::HostSegment&, addinrt::DataFileEntryView&)>;
  enum How { kOnce, kAgain /* once, some runs again */, kTwice };
  const Setup plain = [](state::HostSegment&, addinrt::DataFileEntryView&) {};
  const auto line = [](int i) { return Xy(i * 0.5, std::sin(i / 300.0) + Noise(i)); };
  const struct {
    const char* what;
    std::function<std::string(int)> line;
    Setup setup;
    How how;
    int lines = n;
  } cases[] = {
      {"a line", line, plain, kAgain},
      {"its range late", [](int i) { return i < n - 100 ? Xy(i * 1e-6, Noise(i)) : Xy(10.0 * i, 1e3); }, plain, kOnce},
      {"back and forth, gaps and breaks",
       [](int i) {
         if (i % 7919 == 7) return std::string();
         const double x = i < n / 3 ? i : i < 2 * n / 3 ? 2 * n / 3 - i : i - n / 3;
         return i % 5003 == 11 ? Xy(x, 0) + "e999" : Xy(x, std::cos(i / 900.0) + Noise(i));
       },
       plain, kAgain},
      {"X fixed", line, [&](state::HostSegment& seg, addinrt::DataFileEntryView&) { fix(seg, 0, 1000, 3000); }, kOnce},
      {"X fixed, Y log", line,
       [&](state::HostSegment& seg, addinrt::DataFileEntryView&) {
         fix(seg, 0, 1000, 3000);
         seg.axisTable().record(1).set_axisLog(1);
       },
       kOnce},
      {"Y fixed", line, [&](state::HostSegment& seg, addinrt::DataFileEntryView&) { fix(seg, 1, -0.5, 0.5); }, kAgain},
      {"log X", [](int i) { return Xy(i - 1000.0, Noise(i)); },
       [](state::HostSegment& seg, addinrt::DataFileEntryView&) { seg.axisTable().record(0).set_axisLog(1); }, kAgain},
      {"log Y", [](int i) { return Xy(i, 1 + 3 * std::sin(i / 500.0) + Noise(i)); },
       [](state::HostSegment& seg, addinrt::DataFileEntryView&) { seg.axisTable().record(1).set_axisLog(1); }, kAgain},
      {"a spline", line, [](state::HostSegment&, addinrt::DataFileEntryView& e) { e.set_plotType(2); }, kAgain},
      {"every second line", line, [](state::HostSegment&, addinrt::DataFileEntryView& e) { e.set_entryStepLines(2); },
       kAgain, 2 * n},
      {"X from an expression", line,
       [](state::HostSegment&, addinrt::DataFileEntryView& e) { e.set_xExpression("X*2-7"); }, kAgain},
      {"marks", line, [](state::HostSegment&, addinrt::DataFileEntryView& e) { e.set_plotType(9); }, kTwice},
      {"bars", line, [](state::HostSegment&, addinrt::DataFileEntryView& e) { e.set_plotType(28); }, kTwice},
      {"%00", line, [](state::HostSegment&, addinrt::DataFileEntryView& e) { e.set_xExpression("%00"); }, kTwice},
      {"X all over", [](int i) { return Xy((i * 7919LL) % 10007, Noise(i)); }, plain, kOnce, 60000},
      {"X all over, more runs than kept", [](int i) { return Xy((i * 7919LL) % 10007, Noise(i)); }, plain, kTwice,
       150000},
      {"X back and forth across 0", [](int i) { return Xy(i % 2 ? 1 : -1, Noise(i)); }, plain, kTwice},
      {"points between blank lines", [](int i) { return i % 2 ? std::string() : Xy(i, Noise(i)); }, plain, kOnce,
       120000},
      {"more of them than runs kept", [](int i) { return i % 2 ? std::string() : Xy(i, Noise(i)); }, plain, kTwice,
       300000},
  };
  for (const auto& c : cases) {
    const std::string file = PaddedFile(c.lines, c.line);
    ASSERT_GT(file.size(), size_t{4} << 20) << c.what;
    std::ofstream(dir_ / "BIG.DAT", std::ios::binary) << file;
    segment_.FillDefaults();
    addinrt::DataFileEntryView entry = Add("A:\\BIG.DAT", "big");
    c.setup(segment_, entry);

    const SvgArea area = SvgPlotArea(AxesInUse(segment_));
    SceneOptions options;
    options.columns = area.columns, options.rows = area.rows;
    options.threads = 3;
    const PlotScene scene = BuildPlotScene(segment_, files_, options);
    ASSERT_TRUE(scene.failed.ok()) << c.what << ": " << scene.failed.message();
    const PlotSeries& s = scene.series.at(0);
    EXPECT_EQ(s.readings, c.how == kTwice ? 2 : 1) << c.what;
    EXPECT_EQ(s.pointsReadAgain > 0, c.how == kAgain) << c.what;
    EXPECT_LE(s.pointsReadAgain, s.pointsRead / 2) << c.what;

    const PixelMap map{&scene.axes[s.xAxis], &scene.axes[s.yAxis], area.columns, area.rows};
    PointSummary every(map, s.drawnAsLine());
    every.Take(ReadPlotData(file, RequestOf(segment_.dataFileTable().entry(1))).points);
    EXPECT_TRUE(SamePoints(s.points, every.Points()))
        << c.what << ": " << s.points.size() << " points kept, " << every.Points().size() << " from every point";

    // The braille graph's nearest ends too, with a picture.
    SceneOptions nearest;
    nearest.exact = false;
    EXPECT_FALSE(BuildPlotScene(segment_, files_, nearest).series.at(0).points.empty()) << c.what;
  }
}

}  // namespace
}  // namespace graph
