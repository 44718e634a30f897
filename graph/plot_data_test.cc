#include "graph/plot_data.h"

#include <cmath>

#include <gtest/gtest.h>

namespace graph {
namespace {

std::vector<double> Xs(const PlotData& d) {
  std::vector<double> v;
  for (const PlotPoint& p : d.points) v.push_back(p.valid ? p.x : NAN);
  return v;
}
std::vector<double> Ys(const PlotData& d) {
  std::vector<double> v;
  for (const PlotPoint& p : d.points) v.push_back(p.valid ? p.y : NAN);
  return v;
}

TEST(PlotDataTest, ReadsTheSpectrumFileAsFftRegistersIt) {
  const std::string file =
      "Creator:FFT.ADI Origin:A:\\IN.DAT\r\n"
      "( 3.00000000000000E+0000,  4.00000000000000E+0000)\r\n"
      "(-6.00000000000000E+0000,  8.00000000000000E+0000)\r\n"
      "( 0.00000000000000E+0000, -1.00000000000000E+0000)\r\n";
  PlotRequest r;
  r.xColumn = 0;
  r.yColumn = 1;
  r.skipLines = 1;
  r.xExpression = "(%00-1)* 5.00000000000000E-0001";
  PlotData real = ReadPlotData(file, r);
  EXPECT_TRUE(real.stopped.ok()) << real.stopped.message();
  EXPECT_EQ(Xs(real), (std::vector<double>{0, 0.5, 1}));
  EXPECT_EQ(Ys(real), (std::vector<double>{3, -6, 0}));

  r.yExpression = "SQRT(%01^2+%02^2)";
  EXPECT_EQ(Ys(ReadPlotData(file, r)), (std::vector<double>{5, 10, 1}));
}

TEST(PlotDataTest, ComputesYFromXForTheFunctionFile) {
  const std::string file =
      "-mxX -mySIN(X)*2\r\n"
      "%CALC.ADI  0.0 1.0 1.0 2 1 1 0 1\r\n"
      " 0.00000000000000E+0000,  0.00000000000000E+0000\r\n"
      " 5.00000000000000E-0001,  5.00000000000000E-0001\r\n"
      " 1.00000000000000E+0000,  1.00000000000000E+0000\r\n";
  PlotRequest r;
  r.skipLines = 2;
  r.xExpression = "X";
  r.yExpression = "SIN( X ) * 2";
  PlotData d = ReadPlotData(file, r);
  EXPECT_TRUE(d.stopped.ok()) << d.stopped.message();
  EXPECT_EQ(Xs(d), (std::vector<double>{0, 0.5, 1}));
  EXPECT_EQ(Ys(d), (std::vector<double>{0, 2 * std::sin(0.5), 2 * std::sin(1.0)}));
}

TEST(PlotDataTest, HeadStepAndFinalLinesCountAsTheColumnReaderCountsThem) {
  // Lines 1..10 after one head line; comments and blanks count as lines
  // but give no point, and %00 numbers the points.
  std::string file = "head\r\n";
  for (int i = 1; i <= 10; ++i) file += i == 5 ? "# note\r\n" : std::to_string(i) + "\r\n";
  PlotRequest r;
  r.xColumn = 0;
  r.yColumn = 1;
  r.skipLines = 1;
  r.stepLines = 2;
  r.finalLine = 9;
  PlotData d = ReadPlotData(file, r);
  EXPECT_EQ(Ys(d), (std::vector<double>{1, 3, 7, 9}));
  EXPECT_EQ(Xs(d), (std::vector<double>{1, 2, 3, 4}));

  r.finalLine = 0;
  EXPECT_TRUE(ReadPlotData(file, r).points.empty());

  // Bare LF line ends and a ^Z end work too.
  r = PlotRequest{};
  r.skipLines = 1;
  d = ReadPlotData("x y\n1 2\n3 4\n\x1A" "5 6\n", r);
  EXPECT_EQ(Ys(d), (std::vector<double>{2, 4}));
}

TEST(PlotDataTest, FieldsAreSplitAndConvertedLikeTheColumnReader) {
  PlotRequest r;
  r.xColumn = 1;
  r.yColumn = 4;
  // Quotes, parentheses and commas separate; D exponents and bare points
  // are numbers; column 3 is never converted, so it may be text.
  PlotData d = ReadPlotData("(.25, \"-.5\") name 1.5D-3\r\n7. 2 x 1\r\n", r);
  EXPECT_TRUE(d.stopped.ok()) << d.stopped.message();
  EXPECT_EQ(Xs(d), (std::vector<double>{0.25, 7}));
  EXPECT_EQ(Ys(d), (std::vector<double>{0.0015, 1}));
}

PlotRequest WithY(const char* yExpression) {
  PlotRequest r;
  r.yExpression = yExpression;
  return r;
}

PlotRequest WithXColumn(int16_t column) {
  PlotRequest r;
  r.xColumn = column;
  return r;
}

TEST(PlotDataTest, UndefinedValuesAreGapsAndLinesShortOfNumbersStopWithTheLine) {
  PlotData d = ReadPlotData("1 1\r\n2 -1\r\n3 1\r\n", WithY("LN(%02)"));
  EXPECT_TRUE(d.stopped.ok()) << d.stopped.message();
  ASSERT_EQ(d.points.size(), 3u);
  EXPECT_TRUE(d.points[0].valid);
  EXPECT_FALSE(d.points[1].valid);
  EXPECT_TRUE(d.points[2].valid);

  const struct {
    const char* file;
    PlotRequest request;
    size_t kept;
    const char* error;
  } cases[] = {
      {"1 2\r\n3\r\n5 6\r\n", {}, 1, "line 2: fewer than 2 columns"},
      {"1 2\r\n,,\r\n", {}, 1, "line 2: fewer than 2 columns"},
      {"1 2 3\r\n", WithY("%03*"), 0, "Y expression position 5 (end): a number"},
      {"1 2 3\r\n", WithY("%04"), 0, "line 1: fewer than 4 columns"},
      {"1 2\r\n", WithXColumn(100), 0, "X column 100 is not 0..99"},
  };
  for (const auto& c : cases) {
    PlotData bad = ReadPlotData(c.file, c.request);
    EXPECT_EQ(bad.points.size(), c.kept) << c.error;
    const std::string& why = bad.stopped.message();
    EXPECT_EQ(why.substr(0, std::string(c.error).size()), c.error) << why;
  }
}

class Count : public PointSink {
 public:
  void Take(std::span<const PlotPoint> points) override { n += points.size(); }
  size_t n = 0;
};

TEST(PlotDataTest, ALargeFileReadInPartsGivesWhatOneReadingGives) {
  // 15 MB: parts on several threads. Their points come in the file's
  // order, the file ends at its ^Z even inside a later part, and a bad
  // line names its line counted over every part.
  std::string file = "head\r\n";
  for (int i = 0; i < 1200000; ++i) file += std::to_string(i) + " " + std::to_string(i % 977) + "\r\n";
  PlotRequest r;
  r.skipLines = 1;
  ReadControl parts;
  parts.threads = 4;
  StreamOutcome read = StreamPlotData(file, r, [] { return std::make_unique<Count>(); }, parts);
  ASSERT_TRUE(read.stopped.ok()) << read.stopped.message();
  ASSERT_GE(read.parts.size(), 3u);
  size_t total = 0;
  for (const auto& p : read.parts) total += static_cast<const Count&>(*p).n;
  EXPECT_EQ(total, 1200000u);

  // Lines 700,002 and 900,002 (counting the head) are text, a gap each;
  // line 1,000,002 is short of a number and stops the reading.
  std::string bad = file;
  bad.replace(bad.find("\n700000 ") + 1, 1, "x");
  bad.replace(bad.find("\n900000 ") + 1, 1, "y");
  bad.replace(bad.find("\n1000000 ") + 8, 1, "\r");
  read = StreamPlotData(bad, r, [] { return std::make_unique<Count>(); }, parts);
  EXPECT_EQ(read.stopped.message(), "line 1000002: fewer than 2 columns");
  EXPECT_EQ(read.counts.linesNotNumbers, 2);
  EXPECT_EQ(read.counts.firstNotNumbers, 700002);
  EXPECT_EQ(read.counts.points, 1000000 - 2);
  total = 0;
  for (const auto& p : read.parts) total += static_cast<const Count&>(*p).n;
  EXPECT_EQ(total, 1000000u);

  std::string ended = file;
  ended.insert(ended.find("\n900000 ") + 1, "\x1A");
  ended.replace(ended.find("\n1100000 ") + 1, 1, "x");  // after the end: never read
  const PlotData whole = ReadPlotData(ended, r);
  EXPECT_TRUE(whole.stopped.ok()) << whole.stopped.message();
  EXPECT_EQ(whole.points.size(), 900000u);
  read = StreamPlotData(ended, r, [] { return std::make_unique<Count>(); }, parts);
  EXPECT_TRUE(read.stopped.ok()) << read.stopped.message();
  total = 0;
  for (const auto& p : read.parts) total += static_cast<const Count&>(*p).n;
  EXPECT_EQ(total, 900000u);
}

}  // namespace
}  // namespace graph
