#include "fitlegend/fitlegend_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addinrt/test_harness.h"
#include "util/shift_jis.h"

namespace fitlegend {
namespace {

using addinrt::HostPointer;
using addinrt::LegendStringTableView;
using addinrt::testing::Ext;
using addinrt::testing::kCR;
using addinrt::testing::kESC;
using addinrt::testing::Key;
using addinrt::testing::Screen;
using pc98::ScriptEvent;
using util::Utf8ToCp932;

namespace ext = pc98::ext;

class FitLegendTest : public ::testing::Test {
 protected:
  FitLegendTest() {
    h_.machine().processes().Register("FITLEGEND", kImageParagraphs, &MakeProgram);
    addinrt::FitResultView fit = h_.fitResult();
    fit.set_fitKind(0);
    fit.set_coefficientCount(3);
    fit.set_coefficient(0, 1);
    fit.set_coefficient(1, -2);
    fit.set_coefficient(2, 0.5);
    fit.set_correlation(0.99);
    addinrt::LegendStringView tmpl = legends().entry(0);
    tmpl.set_stringWord0(11);
    tmpl.set_stringWord2(22);
    tmpl.set_stringWord4(33);
    tmpl.set_stringText("template");
    h_.FillScreen();
  }
  LegendStringTableView legends() {
    return LegendStringTableView(h_.memory(), h_.area()[HostPointer::kLegendStringTable]);
  }
  pc98::ExecResult Run(std::vector<ScriptEvent> keys) {
    before_ = h_.TextMemory();
    pc98::ExecResult r = h_.Exec("FITLEGEND", h_.Arguments(), std::move(keys));
    EXPECT_FALSE(r.faulted) << r.fault;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(h_.TextMemory(), before_) << "the host screen is left as it was";
    return r;
  }
  bool Shows(size_t screen, int row, const std::string& text) {
    return h_.screens.at(screen)[row - 1].find(text) != std::string::npos;
  }
  const std::string kEquation = "Y=1.000000-2.000000X+5.000000E-1X^2@ r=9.900000E-1";
  addinrt::testing::Harness h_;
  std::vector<uint8_t> before_;
};

TEST_F(FitLegendTest, PlacesTheEquationInTheFirstFreeEntry) {
  Run({Screen(), Key(kCR), Screen(), Key('x')});
  addinrt::LegendStringView e = legends().entry(1);
  EXPECT_EQ(e.stringText(), kEquation);
  EXPECT_EQ(e.stringWord0(), 11);
  EXPECT_EQ(e.stringWord2(), 22);
  EXPECT_EQ(e.stringWord4(), 33);
  EXPECT_TRUE(legends().entry(2).stringText().empty());
  // The menu at (17, 5) with the second item current; then the message.
  EXPECT_TRUE(Shows(0, 5, "┌─────────────────────────┐"));
  EXPECT_TRUE(Shows(0, 6, "│ フィット結果:Y=1.000000 │"));
  EXPECT_TRUE(Shows(0, 7, "│  ◎ 設定終了             │"));
  EXPECT_TRUE(Shows(0, 8, "│  × 中　　止             │"));
  EXPECT_NE(h_.screens.at(1)[8].find("│ |Legend|String|1:| に設定されました │"), std::string::npos)
      << h_.screens.at(1)[8];
}

TEST_F(FitLegendTest, FreeEntriesBetweenFilledOnes) {
  for (int k = 1; k <= 4; ++k) legends().entry(k).set_stringText("used");
  Run({Key(kCR), Screen(), Key('x')});
  EXPECT_EQ(legends().entry(5).stringText(), kEquation);
  EXPECT_NE(h_.screens.at(0)[8].find("|Legend|String|5:|"), std::string::npos);

  legends().entry(2).set_stringText("");
  Run({Key(kCR), Key('x')});
  EXPECT_EQ(legends().entry(2).stringText(), kEquation);
  EXPECT_TRUE(legends().entry(6).stringText().empty());
}

TEST_F(FitLegendTest, FullTableChangesNothing) {
  for (int k = 1; k <= 20; ++k) legends().entry(k).set_stringText("used " + std::to_string(k));
  std::vector<uint8_t> table(LegendStringTableView::kEntries * 262);
  h_.memory().Read(legends().base(), table.data(), table.size());
  Run({Key(kCR), Screen(), Ext(ext::kRight), Key('x')});
  EXPECT_NE(h_.screens.at(0)[8].find("│ |Legend|String| がいっぱいです │"), std::string::npos);
  std::vector<uint8_t> after(table.size());
  h_.memory().Read(legends().base(), after.data(), after.size());
  EXPECT_EQ(after, table);
}

TEST_F(FitLegendTest, CloseKeyShowsTheMenuAgainAndAbortLeavesTheHost) {
  Run({Key(kESC), Key(kESC), Ext(ext::kDown), Key(kCR)});
  EXPECT_TRUE(legends().entry(1).stringText().empty());
}

TEST_F(FitLegendTest, EditedEquationIsPlaced) {
  Run({Ext(ext::kUp), Key(kCR), Screen(), Ext(ext::kShiftHome), Key('Y'), Key('='), Key('a'), Key(kCR), Screen(),
       Ext(ext::kDown), Key(kCR), Key('x')});
  EXPECT_EQ(legends().entry(1).stringText(), "Y=a");
  // The editor under "FIT RESULT" shows the end of the long equation.
  EXPECT_TRUE(Shows(0, 7, "FIT RESULT"));
  EXPECT_TRUE(Shows(0, 8, "│←5.000000E-1X^2@ r=9.900000E-1  │"));
  // Back on the menu, on the edit item, which shows the new text.
  EXPECT_TRUE(Shows(1, 6, "│ フィット結果:Y=a        │"));
}

TEST_F(FitLegendTest, CancelledEditKeepsTheEquationAndAnEmptiedOneLeavesTheEntryFree) {
  Run({Ext(ext::kUp), Key(kCR), Key('z'), Key(kESC), Ext(ext::kDown), Key(kCR), Key('x')});
  EXPECT_EQ(legends().entry(1).stringText(), kEquation);

  Run({Ext(ext::kUp), Key(kCR), Ext(ext::kShiftHome), Key(kCR), Ext(ext::kDown), Key(kCR), Key('x')});
  EXPECT_TRUE(legends().entry(2).stringText().empty());
  EXPECT_EQ(legends().entry(2).stringWord0(), 11);
}

TEST_F(FitLegendTest, KeepsTheBuiltInKeysWhateverTheHostBinds) {
  addinrt::KeyTableView keys(h_.memory(), h_.area()[HostPointer::kKeyTable]);
  for (int s = 0; s < addinrt::kKeySlotCount; ++s) keys.set_slot(s, static_cast<uint8_t>(0x10 + s));
  Run({Key(kCR), Key('x')});
  EXPECT_EQ(legends().entry(1).stringText(), kEquation);
}

TEST_F(FitLegendTest, NoFitOrNoHostEndsAtOnce) {
  h_.fitResult().set_fitKind(-1);
  Run({});
  EXPECT_TRUE(legends().entry(1).stringText().empty());

  h_.fitResult().set_fitKind(0);
  h_.hostInfo().set_versionChar('2');
  Run({});
  pc98::ExecResult r = h_.Exec("FITLEGEND", "", {});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(legends().entry(1).stringText().empty());
  EXPECT_TRUE(h_.codes.empty());
}

}  // namespace
}  // namespace fitlegend
