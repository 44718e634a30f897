#include "graph/progress.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "graph/plot_data.h"

namespace graph {
namespace {

using namespace std::chrono_literals;

struct Recorder : Progress {
  bool Report(double fraction) override {
    fractions.push_back(fraction);
    return answer;
  }
  void Finish() override { ++finished; }
  std::vector<double> fractions;
  bool answer = true;
  int finished = 0;
};

TEST(ProgressTest, NothingShowsBeforeHalfASecondThenEachNewPercentOnce) {
  Recorder shown;
  std::chrono::steady_clock::time_point now{};
  DelayedProgress progress(shown, [&now] { return now; });
  EXPECT_TRUE(progress.Report(0.3));
  now += 499ms;
  EXPECT_TRUE(progress.Report(0.4));
  progress.Finish();
  EXPECT_TRUE(shown.fractions.empty());
  EXPECT_EQ(shown.finished, 0);  // nothing was shown, so nothing to take away

  now += 1ms;
  progress.Report(0.421);
  progress.Report(0.425);  // still 42%
  progress.Report(0.43);
  EXPECT_EQ(shown.fractions, (std::vector<double>{0.421, 0.43}));
  shown.answer = false;  // Esc: the cancel comes back at once
  EXPECT_FALSE(progress.Report(0.5));
  progress.Finish();
  EXPECT_EQ(shown.finished, 1);
}

TEST(ProgressTest, TheLineIsRewrittenInPlaceAndErasedAtTheEnd) {
  std::ostringstream out;
  ProgressLine line(out, "kxhost: reading");
  line.Finish();
  EXPECT_EQ(out.str(), "");
  line.Report(0.07);
  line.Report(0.999);
  line.Finish();
  EXPECT_EQ(out.str(), "\rkxhost: reading  7%\rkxhost: reading  99%\r\033[K");
}

TEST(ProgressTest, AReadAskedToStopStopsAndSaysSo) {
  std::string file;
  for (int i = 0; i < 1000; ++i) file += std::to_string(i) + " 1\n";
  Recorder cancel;
  cancel.answer = false;
  ReadControl control;
  control.progress = &cancel;
  control.progressFrom = 0.25;
  const StreamOutcome read = StreamPlotData(
      file, PlotRequest{}, [] { return std::unique_ptr<PointSink>(); }, control);
  EXPECT_TRUE(read.cancelled);
  EXPECT_TRUE(read.parts.empty());
  EXPECT_EQ(cancel.fractions, (std::vector<double>{0.25}));
}

}  // namespace
}  // namespace graph
