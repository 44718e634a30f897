#include "host/plot_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "addinrt/key_table.h"
#include "pc98/input_source.h"
#include "pc98/sjis.h"

namespace host {
namespace {

TEST(PlotProgressTest, TheBarShowsThePercentageAndHowToStop) {
  EXPECT_EQ(pc98::SjisToUtf8(ProgressStatusText("Plot:", 0.42, 79)),
            "Plot: [########............] 42%  Esc stops  Escで中止");
  EXPECT_EQ(ProgressStatusText("Plot:", 1.0, 79).substr(0, 29), "Plot: [####################] ");
  EXPECT_EQ(ProgressStatusText("Plot:", 0.5, 10), "Plot: [###");
}

TEST(PlotProgressTest, TheCloseWindowKeyStopsTheReadAndOtherKeysAreDropped) {
  pc98::Machine machine;
  addinrt::KeyCodes keys = addinrt::kBuiltInKeys;
  std::vector<std::string> shown;
  StatusLineProgress bar(
      machine, keys, "Plot:", [&](const std::string& s) { shown.push_back(s); }, 79);

  machine.keyboard().Push({'x', 0, 0});
  machine.keyboard().Push({0, pc98::ext::kUp, 0});
  EXPECT_TRUE(bar.Report(0.1));
  EXPECT_TRUE(machine.keyboard().empty());
  machine.keyboard().Push({0x1B, 0, 0});  // ESC
  EXPECT_FALSE(bar.Report(0.2));
  EXPECT_TRUE(bar.stopped());
  EXPECT_FALSE(bar.Report(0.3));  // stopped stays stopped
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[1].find("20%"), std::string::npos);

  // The host's key table decides what closes: a KEY binding of Ctrl+Q.
  keys[addinrt::kCloseWindow] = 0x11;
  StatusLineProgress rebound(
      machine, keys, "Plot:", [](const std::string&) {}, 79);
  machine.keyboard().Push({0x11, 0, 0});
  EXPECT_FALSE(rebound.Report(0.5));
}

// A terminal at which Ctrl+C was typed once.
class InterruptedOnce : public pc98::InputSource {
 public:
  void Idle(pc98::Machine&) override {}
  bool TakeInterrupt() override { return std::exchange(pending_, false); }

 private:
  bool pending_ = true;
};

TEST(PlotProgressTest, CtrlCStopsTheReadAndIsTakenForTheHostToAsk) {
  pc98::Machine machine;
  StatusLineProgress bar(
      machine, addinrt::kBuiltInKeys, "Plot:", [](const std::string&) {}, 79);
  EXPECT_TRUE(bar.Report(0.1));  // no input source: nothing to take
  InterruptedOnce terminal;
  machine.SetInputSource(&terminal);
  EXPECT_FALSE(bar.Report(0.2));
  EXPECT_TRUE(bar.interrupted());
  EXPECT_TRUE(bar.stopped());
  EXPECT_FALSE(terminal.TakeInterrupt()) << "taken once, by the bar";
  machine.SetInputSource(nullptr);

  // Esc is no interrupt.
  StatusLineProgress escaped(
      machine, addinrt::kBuiltInKeys, "Plot:", [](const std::string&) {}, 79);
  machine.keyboard().Push({0x1B, 0, 0});
  EXPECT_FALSE(escaped.Report(0.5));
  EXPECT_FALSE(escaped.interrupted());
}

}  // namespace
}  // namespace host
