#include "calc/host_update.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc98/memory.h"

namespace calc {
namespace {

using addinrt::DataFileEntryView;
using addinrt::DataFileTableView;

constexpr pc98::FarPtr kTable{0x2000, 0x42E8};
constexpr const char* kPath = "A:\\WORK\\$CALC$.DAT";

class RegisterCalcFileTest : public ::testing::Test {
 protected:
  RegisterCalcFileTest() : table_(memory_, kTable) {
    const DataFileEntryView tmpl = table_.entry(0);
    tmpl.set_xAxis(3);
    tmpl.SetI16(DataFileEntryView::kWord90, 77);
    tmpl.set_legend("template");
    tmpl.set_yExpression("Y");
    settings_.expression = "SIN( X ) * 2";
    settings_.plotKind = 9;
  }
  void Fill(int count, const char* pathOfEntry3 = nullptr) {
    for (int k = 1; k <= count; ++k) table_.entry(k).set_path("A:\\F" + std::to_string(k));
    if (pathOfEntry3) table_.entry(3).set_path(pathOfEntry3);
    table_.set_count(static_cast<int16_t>(count));
  }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> b(2 + DataFileEntryView::kSize * DataFileTableView::kEntries);
    memory_.Read(kTable, b.data(), b.size());
    return b;
  }

  pc98::Memory memory_;
  DataFileTableView table_;
  CalcSettings settings_;
};

TEST_F(RegisterCalcFileTest, NewEntryStartsFromTheTemplate) {
  Fill(4);
  EXPECT_EQ(RegisterCalcFile(table_, kPath, settings_), 5);
  EXPECT_EQ(table_.count(), 5);
  const DataFileEntryView e = table_.entry(5);
  EXPECT_EQ(e.path(), kPath);
  EXPECT_EQ(e.xColumn(), 1);
  EXPECT_EQ(e.yColumn(), 2);
  EXPECT_EQ(e.plotType(), 9);
  EXPECT_EQ(e.entrySkipLines(), 2);
  EXPECT_EQ(e.entryStepLines(), 1);
  EXPECT_EQ(e.entryFinalLine(), -1);
  EXPECT_EQ(e.I16(DataFileEntryView::kWord102), 0);
  EXPECT_EQ(e.I16(DataFileEntryView::kWord104), 0);
  EXPECT_EQ(e.legend(), "%CALC.ADI");
  EXPECT_EQ(e.xExpression(), "X");
  EXPECT_EQ(e.yExpression(), "SIN( X ) * 2");
  // Fields CALC does not set come from the template.
  EXPECT_EQ(e.xAxis(), 3);
  EXPECT_EQ(e.I16(DataFileEntryView::kWord90), 77);
}

TEST_F(RegisterCalcFileTest, SamePathUpdatesTheLastEntryThatHoldsIt) {
  Fill(5, kPath);
  table_.entry(5).set_path(kPath);
  table_.entry(5).set_xAxis(2);
  table_.entry(3).set_yExpression("OLD");
  EXPECT_EQ(RegisterCalcFile(table_, kPath, settings_), 5);
  EXPECT_EQ(table_.count(), 5);
  EXPECT_EQ(table_.entry(5).yExpression(), "SIN( X ) * 2");
  EXPECT_EQ(table_.entry(5).xAxis(), 2);  // kept, not taken from the template
  EXPECT_EQ(table_.entry(3).yExpression(), "OLD");
  // The comparison is exact.
  EXPECT_EQ(RegisterCalcFile(table_, "a:\\work\\$calc$.dat", settings_), 6);
}

TEST_F(RegisterCalcFileTest, FullTableTakesNoNewEntry) {
  Fill(20);
  const std::vector<uint8_t> before = Bytes();
  EXPECT_EQ(RegisterCalcFile(table_, kPath, settings_), 0);
  EXPECT_EQ(Bytes(), before);
  // A path already there is still updated.
  Fill(20, kPath);
  EXPECT_EQ(RegisterCalcFile(table_, kPath, settings_), 3);
}

TEST_F(RegisterCalcFileTest, CountOutsideTheTableWritesNothing) {
  for (int16_t count : {-1, 21, 32767}) {
    table_.set_count(count);
    const std::vector<uint8_t> before = Bytes();
    EXPECT_EQ(RegisterCalcFile(table_, kPath, settings_), 0) << count;
    EXPECT_EQ(Bytes(), before) << count;
  }
}

TEST(ClearAxisScales, WritesTheScaleOfAllFourAxesOnly) {
  pc98::Memory memory;
  const addinrt::AxisTableView axes(memory, {0x2000, 0x8622});
  memory.Fill(axes.base(), 4 * addinrt::AxisRecordView::kSize, 0x55);
  ClearAxisScales(axes);
  for (int k = 0; k < 4; ++k) {
    const addinrt::AxisRecordView r = axes.record(k);
    EXPECT_EQ(r.axisReal0(), -1.0);
    EXPECT_EQ(r.axisReal8(), 1.0);
    EXPECT_EQ(r.axisReal16(), 1.0);
    for (int b = 24; b <= 26; ++b) EXPECT_EQ(r.U8(b), 0) << k << ":" << b;
    EXPECT_EQ(r.U8(27), 0x55);
    EXPECT_EQ(r.U8(138), 0x55);
  }
}

}  // namespace
}  // namespace calc
