#include "graph/plot_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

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
  d = ReadPlotData(
      "x y\n1 2\n3 4\n\x1A"
      "5 6\n",
      r);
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

TEST(PlotDataTest, EverydayFilesReadAroundWhatIsNotNumbers) {
  // A byte order mark is passed over; a line of text, NaN or a short line
  // of words is a gap, counted; a run of blank lines breaks the line once;
  // comments give nothing.
  const double g = NAN;
  const struct {
    std::string file;
    int32_t skip;
    std::vector<double> ys;
    int64_t notNumbers, first;
    int32_t namesSkip;
    std::string note;
  } cases[] = {
      {"\xEF\xBB\xBFx,y\r\n1,2\r\n3,4\r\n",
       0,
       {g, 2, 4},
       1,
       1,
       1,
       "1 line not numbers (line 1, column names? skip 1 line), drawn as a gap"},
      {"\xEF\xBB\xBF"
       "1,2\r\n",
       0,
       {2},
       0,
       0,
       0,
       ""},
      {"1 2\n3 NaN\n5 6\nend\n7 8\n# note\n9 -inf\n",
       0,
       {2, g, 6, g, 8, g},
       3,
       2,
       0,
       "3 lines not numbers (first: line 2), drawn as gaps"},
      {"1 1\n2 2\n\n3 3\n \r\n\t\n\n4 4\n\n", 0, {1, 2, g, 3, g, 4, g}, 0, 0, 0, ""},
      {"Run 7\ntime volts\n0 1\n",
       1,
       {g, 1},
       1,
       2,
       2,
       "1 line not numbers (line 2, column names? skip 2 lines), drawn as a gap"},
      {"0 1\ntime volts\n", 0, {1, g}, 1, 2, 0, "1 line not numbers (line 2), drawn as a gap"},
      {"nan 1\n0 1\n", 0, {g, 1}, 1, 1, 0, "1 line not numbers (line 1), drawn as a gap"},
  };
  for (const auto& c : cases) {
    PlotRequest r;
    r.skipLines = c.skip;
    const PlotData d = ReadPlotData(c.file, r);
    EXPECT_TRUE(d.stopped.ok()) << d.stopped.message();
    const std::vector<double> ys = Ys(d);
    ASSERT_EQ(ys.size(), c.ys.size()) << c.file;
    for (size_t i = 0; i < ys.size(); ++i) {
      EXPECT_EQ(std::isnan(ys[i]), std::isnan(c.ys[i])) << c.file << " point " << i;
      if (!std::isnan(c.ys[i])) {
        EXPECT_EQ(ys[i], c.ys[i]) << c.file << " point " << i;
      }
    }
    EXPECT_EQ(d.counts.linesNotNumbers, c.notNumbers) << c.file;
    EXPECT_EQ(d.counts.firstNotNumbers, c.first) << c.file;
    EXPECT_EQ(d.counts.namesSkip, c.namesSkip) << c.file;
    EXPECT_EQ(NotNumbersNote(d.counts, "drawn as a gap", "drawn as gaps"), c.note) << c.file;
  }
  // The gaps count in %00 (the point's number), so FFT's frequencies stay.
  PlotRequest numbered;
  numbered.xColumn = 0;
  numbered.yColumn = 1;
  const PlotData n = ReadPlotData("5\nx\n\n7\n", numbered);
  ASSERT_EQ(n.points.size(), 3u);  // the blank line after the gap adds no other
  EXPECT_EQ(n.points[0].x, 1);
  EXPECT_FALSE(n.points[1].valid);
  EXPECT_EQ(n.points[2].x, 3);

  // A fit takes the points alone: no gap comes for what is not numbers.
  class Valid : public PointSink {
   public:
    void Take(std::span<const PlotPoint> points) override {
      for (const PlotPoint& p : points) all += 1, valid += p.valid;
    }
    int all = 0, valid = 0;
  };
  ReadControl fit;
  fit.breaks = false;
  StreamOutcome read = StreamPlotData(
      "1 2\nx y\n\n3 4\n", PlotRequest{}, [] { return std::make_unique<Valid>(); }, fit);
  ASSERT_EQ(read.parts.size(), 1u);
  EXPECT_EQ(static_cast<const Valid&>(*read.parts[0]).all, 2);
  EXPECT_EQ(read.counts.points, 2);
  EXPECT_EQ(read.counts.linesNotNumbers, 1);
}

class Collect : public PointSink {
 public:
  void Take(std::span<const PlotPoint> p) override { points.insert(points.end(), p.begin(), p.end()); }
  std::vector<PlotPoint> points;
};

// Everything a reading gives, as text that differs where a bit differs.
std::string Reading(const std::string& file, const PlotRequest& r, const ReadControl& control) {
  const StreamOutcome read = StreamPlotData(
      file, r, [] { return std::make_unique<Collect>(); }, control);
  std::string out = read.stopped.message() + "|" + read.failed.message() + "|" + std::to_string(read.counts.points) +
                    " " + std::to_string(read.counts.linesNotNumbers) + " " +
                    std::to_string(read.counts.firstNotNumbers) + " " + std::to_string(read.counts.namesSkip) + "|";
  for (const auto& part : read.parts) {
    for (const PlotPoint& p : static_cast<const Collect&>(*part).points) {
      char bits[40];
      uint64_t x, y;
      std::memcpy(&x, &p.x, 8);
      std::memcpy(&y, &p.y, 8);
      std::snprintf(bits, sizeof bits, "%016llx%016llx%d ", static_cast<unsigned long long>(x),
                    static_cast<unsigned long long>(y), p.valid ? 1 : 0);
      out += bits;
    }
  }
  return out;
}

// A random file of common and uncommon lines, of up to `most` lines.
std::string AssortedFile(std::mt19937& random, int most) {
  static const std::vector<std::string> lines = {"1 2",
                                                 "-0.5\t3.25",
                                                 "(1.0, 2.0)",
                                                 "1.5D-3 .25",
                                                 "7. -.",
                                                 "1e400 2",
                                                 "x y",
                                                 "time volts",
                                                 "NaN 1",
                                                 "1 nan",
                                                 "3",
                                                 "end",
                                                 "",
                                                 "   ",
                                                 "\t",
                                                 "# c",
                                                 "% c",
                                                 "' c",
                                                 "1\r2 3",
                                                 "4 5\r",
                                                 "6 7 8 9",
                                                 ",,",
                                                 "123456789012345678901 1",
                                                 "9007199254740993 2",
                                                 std::string(1500, '9') + " 1",
                                                 "1 " + std::string(2000, ' ') + "2",
                                                 "1 2" + std::string(3000, 'x'),
                                                 "\xEF\xBB\xBF"
                                                 "1 2"};
  std::string file = random() % 5 == 0 ? "\xEF\xBB\xBF" : "";
  const int n = std::uniform_int_distribution<int>(0, most)(random);
  for (int j = 0; j < n; ++j) {
    file += lines[random() % lines.size()];
    file += random() % 3 == 0 ? "\r\n" : "\n";
  }
  if (random() % 4 == 0) file += lines[random() % lines.size()];  // no line end
  if (random() % 10 == 0) file.insert(random() % (file.size() + 1), "\x1A");
  return file;
}

TEST(PlotDataTest, TheOneScanAndTheRulesReadEveryFileAlikeWhateverTheBuffer) {
  // Random files of common and uncommon lines, read by the rules alone
  // and with the one-scan path, through buffers from a few bytes (every
  // line across a buffer's end, lines longer than the buffer) to the
  // usual: every point, bit for bit, every count and every stop agree.
  std::mt19937 random(7);
  for (int i = 0; i < 300; ++i) {
    const std::string file = AssortedFile(random, 40);
    PlotRequest r;
    r.xColumn = static_cast<int16_t>(random() % 3);
    r.yColumn = static_cast<int16_t>(1 + random() % 3);
    r.skipLines = static_cast<int32_t>(random() % 3);
    r.stepLines = static_cast<int16_t>(1 + random() % 2);
    r.finalLine = random() % 3 == 0 ? static_cast<int32_t>(random() % 30) : -1;
    if (random() % 6 == 0) r.yExpression = "LN(%02)";
    ReadControl rules;
    rules.oneScan = false;
    const std::string want = Reading(file, r, rules);
    for (size_t buffer : {size_t{5}, size_t{64}, size_t{1100}, size_t{0}}) {
      ReadControl control;
      control.bufferBytes = buffer;
      EXPECT_EQ(Reading(file, r, control), want) << "file " << i << " buffer " << buffer;
      control.oneScan = false;
      EXPECT_EQ(Reading(file, r, control), want) << "file " << i << " buffer " << buffer << " by the rules";
    }
    if (HasFailure()) break;
  }
}

// The points of a reading with where their lines start.
class Located : public PointSink {
 public:
  void Take(std::span<const PlotPoint>) override { ADD_FAILURE() << "no line starts"; }
  void TakeFrom(std::span<const PlotPoint> p, std::span<const uint64_t> at) override {
    points.insert(points.end(), p.begin(), p.end());
    starts.insert(starts.end(), at.begin(), at.end());
  }
  std::vector<PlotPoint> points;
  std::vector<uint64_t> starts;
};

bool SameBits(const PlotPoint& a, const PlotPoint& b) {
  return a.valid == b.valid && std::memcmp(&a.x, &b.x, 8) == 0 && std::memcmp(&a.y, &b.y, 8) == 0;
}

TEST(PlotDataTest, LinesReadAgainFromWhereTheirPointsStartGiveThosePointsAgain) {
  // Every stretch of points without a gap in it, read again from its
  // first point's line to the next point's (or the file's end), comes
  // back bit for bit, with a step, a final line, head lines and
  // expressions as the first reading had them.
  std::mt19937 random(11);
  int stretches = 0;
  for (int i = 0; i < 300; ++i) {
    const std::string file = AssortedFile(random, 60);
    PlotRequest r;
    r.xColumn = static_cast<int16_t>(1 + random() % 2);
    r.yColumn = static_cast<int16_t>(1 + random() % 3);
    r.skipLines = static_cast<int32_t>(random() % 3);
    r.stepLines = static_cast<int16_t>(1 + random() % 3);
    r.finalLine = random() % 3 == 0 ? static_cast<int32_t>(random() % 30) : -1;
    if (random() % 6 == 0) r.yExpression = "LN(%02)*X";
    ASSERT_TRUE(PointsReadAgain(r));
    ReadControl control;
    control.lineStarts = true;
    control.bufferBytes = random() % 2 ? 64 : 0;
    const DataSource source = DataSource::Of(file);
    const util::Result<LinesReadAgain> lines = LinesReadAgain::For(source, r);
    ASSERT_TRUE(lines.ok()) << lines.error();
    StreamOutcome read = StreamPlotData(
        source, r, [] { return std::make_unique<Located>(); }, control);
    std::vector<PlotPoint> points;
    std::vector<uint64_t> starts;
    for (const auto& part : read.parts) {
      const Located& l = static_cast<const Located&>(*part);
      points.insert(points.end(), l.points.begin(), l.points.end());
      starts.insert(starts.end(), l.starts.begin(), l.starts.end());
    }
    for (size_t from = 0; from < points.size(); ++from) {
      for (size_t to = from; to < points.size() && points[to].valid && to < from + 4; ++to) {
        Collect again;
        const uint64_t end = to + 1 < points.size() ? starts[to + 1] : file.size();
        ASSERT_TRUE(lines->Read(starts[from], end, static_cast<int64_t>(to - from + 1), again).ok());
        ASSERT_EQ(again.points.size(), to - from + 1) << "file " << i << " points " << from << ".." << to;
        for (size_t k = 0; k <= to - from; ++k) EXPECT_TRUE(SameBits(again.points[k], points[from + k])) << i;
        ++stretches;
      }
    }
  }
  EXPECT_GT(stretches, 1000);
  PlotRequest numbered;
  numbered.xExpression = "%00";
  EXPECT_FALSE(PointsReadAgain(numbered));
  EXPECT_FALSE(LinesReadAgain::For(DataSource::Of("1 2\n"), numbered).ok());
  numbered = {};
  numbered.xColumn = 0;
  EXPECT_FALSE(PointsReadAgain(numbered));
}

TEST(PlotDataTest, ALineLongerThanTheBufferKeepsItsFirstBytes) {
  // 300 KB on one line, read through 4 KB: the line rules keep 1023 bytes,
  // so the point is there and the memory stays the buffer's.
  const std::string file = "5 7 " + std::string(300000, '9') + "\r\n" + std::string(5000, '\r') + "1 2\n";
  ReadControl control;
  control.bufferBytes = 4096;
  const std::string read = Reading(file, PlotRequest{}, control);
  EXPECT_EQ(read, Reading(file, PlotRequest{}, ReadControl{}));
  const PlotData d = ReadPlotData(file, PlotRequest{});
  EXPECT_EQ(Ys(d), (std::vector<double>{7, 2}));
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
  StreamOutcome read = StreamPlotData(
      file, r, [] { return std::make_unique<Count>(); }, parts);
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
  read = StreamPlotData(
      bad, r, [] { return std::make_unique<Count>(); }, parts);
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
  read = StreamPlotData(
      ended, r, [] { return std::make_unique<Count>(); }, parts);
  EXPECT_TRUE(read.stopped.ok()) << read.stopped.message();
  total = 0;
  for (const auto& p : read.parts) total += static_cast<const Count&>(*p).n;
  EXPECT_EQ(total, 900000u);
}

// Runs out of memory after its first points, as a real sink may.
class OutOfMemory : public PointSink {
 public:
  void Take(std::span<const PlotPoint>) override {
    if (++calls > 1) throw std::bad_alloc();
  }
  int calls = 0;
};

TEST(PlotDataTest, APartOutOfMemoryFailsTheReadInTheCallersThread) {
  // Not lost in its thread (a graph with points missing), not an abort:
  // the caller gets the failure and ends with its one line.
  std::string file;
  for (int i = 0; i < 1200000; ++i) file += std::to_string(i) + " 1\r\n";
  ReadControl parts;
  parts.threads = 4;
  EXPECT_THROW(StreamPlotData(
                   file, {}, [] { return std::make_unique<OutOfMemory>(); }, parts),
               std::bad_alloc);
}

}  // namespace
}  // namespace graph
