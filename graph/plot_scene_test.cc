#include "graph/plot_scene.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "pc98/dos_files.h"
#include "pc98/sjis.h"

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
    dir_ = fs::temp_directory_path() / ("kx_plot_scene_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(files_.MapDrive(0, dir_));
    segment_.FillDefaults();
  }
  void TearDown() override { fs::remove_all(dir_); }

  addinrt::DataFileEntryView Add(const std::string& path, const std::string& legendUtf8) {
    addinrt::DataFileTableView table = segment_.dataFileTable();
    const int k = table.count() + 1;
    table.set_count(static_cast<int16_t>(k));
    addinrt::DataFileEntryView e = table.entry(k);
    e.CopyFrom(table.entry(0), addinrt::DataFileEntryView::kSize);
    e.set_path(path);
    e.set_legend(pc98::Utf8ToSjis(legendUtf8));
    return e;
  }

  fs::path dir_;
  pc98::DosFiles files_;
  pc98::Memory memory_;
  state::HostSegment segment_{memory_, 0x2000};
};

TEST_F(PlotSceneTest, ReadsEveryEntryOnItsAxesAndSaysWhatIsMissing) {
  std::ofstream(dir_ / "A.DAT", std::ios::binary) << "1 10\r\n2 -5\r\n3 1000\r\n";
  std::ofstream(dir_ / "B.DAT", std::ios::binary) << "1 2\r\n2 x\r\n";
  Add("A:\\A.DAT", "実数部");
  Add("A:\\B.DAT", "");
  Add("A:\\GONE.DAT", "gone");
  addinrt::DataFileEntryView second = Add("A:\\A.DAT", "right");
  second.set_yAxis(1);
  segment_.axisTable().record(1).set_axisLog(1);

  PlotScene scene = BuildPlotScene(segment_, files_);
  ASSERT_EQ(scene.series.size(), 4u);
  EXPECT_EQ(scene.series[0].legend, "実数部");
  EXPECT_EQ(scene.series[0].points.size(), 3u);
  EXPECT_EQ(scene.series[0].note, "");
  EXPECT_EQ(scene.series[1].legend, "B.DAT");  // no legend: the file's name
  EXPECT_EQ(scene.series[1].points.size(), 1u);
  EXPECT_EQ(scene.series[1].note, "A:\\B.DAT: line 2: column 2 is not a number");
  EXPECT_TRUE(scene.series[2].points.empty());
  EXPECT_EQ(scene.series[2].note, "A:\\GONE.DAT: cannot be read");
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

}  // namespace
}  // namespace graph
