#include "prmconv/load_version50.h"

#include <gtest/gtest.h>

#include "prmconv/load_version5x.h"
#include "prmconv/loader_test_support.h"

namespace prmconv {
namespace {

using addinrt::AxisRecordView;
using addinrt::DataFileEntryView;
using E = addinrt::DataFileEntryView;
using Shown = std::vector<std::string>;

constexpr int16_t kUntouchedWord = static_cast<int16_t>(0xA5A5);

class LoadVersion50Test : public test_support::LoaderTest {
 protected:
  void Load() {
    Copy({"PRM50.PRM", "ONE.DAT", "TWO.DAT"});
    ASSERT_TRUE(LoadVersion50(context(), "PRM50.PRM"));
  }
};

TEST_F(LoadVersion50Test, KeepsTheFilesFoundAndConvertsThem) {
  Load();
  EXPECT_EQ(frame_.shown, (Shown{"Error: File (MISSING.DAT) not found"}));
  const auto files = host().dataFiles;
  ASSERT_EQ(files.count(), 2);

  const struct {
    int entry;
    std::string path;
    int16_t plotType, word92;
    std::string xExpression, yExpression;
  } cases[] = {
      {1, "A:\\ONE.DAT", 30, 20, "DIF(%01)", "%01+%02"},  // kind 28, steps 0
      {2, "A:\\TWO.DAT", 50, 60, "M(0,%03)", "RM(0)"},    // kind 43, steps 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const auto e = files.entry(c.entry);
    EXPECT_EQ(e.path(), c.path);
    EXPECT_EQ(e.plotType(), c.plotType);
    EXPECT_EQ(e.I16(E::kWord92), c.word92);
    EXPECT_EQ(e.xExpression(), c.xExpression);
    EXPECT_EQ(e.yExpression(), c.yExpression);
    EXPECT_EQ(e.legend(), "");
    EXPECT_EQ(e.U8(E::kByte148), 0);
    EXPECT_EQ(e.I32(E::kLong106), -2);
    EXPECT_EQ(e.I16(E::kWord96), 9600);  // kept once for all files
    EXPECT_EQ(e.I16(E::kWord98), 9800);
  }
  EXPECT_EQ(files.entry(2).xColumn(), 3);
  EXPECT_EQ(files.entry(2).entrySkipLines(), 100003);
  EXPECT_EQ(files.entry(2).I16(E::kWord94), 97);
  EXPECT_EQ(files.entry(2).entryStepLines(), 103);
  EXPECT_EQ(files.entry(2).Real(E::kReal151), 4.5);
  EXPECT_EQ(files.entry(3).U8(0), kUntouched);
}

TEST_F(LoadVersion50Test, TheExtraRecordIsStoredAsItStands) {
  Load();
  const auto e = host().dataFiles.entry(21);
  EXPECT_EQ(e.path(), "EXTRA.DAT");
  EXPECT_EQ(e.xColumn(), 21);
  EXPECT_EQ(e.plotType(), kUntouchedWord);
  EXPECT_EQ(e.I16(E::kWord92), 7);
  EXPECT_EQ(e.entrySkipLines(), 100021);
  EXPECT_EQ(e.entryStepLines(), 121);
  EXPECT_EQ(e.I16(E::kWord149), 170);
  EXPECT_EQ(e.xExpression(), "m(%1)");
  EXPECT_EQ(e.yExpression(), "rm");
  EXPECT_EQ(e.U8(E::kByte148), kUntouched);
  EXPECT_EQ(e.U8(E::kLong106), kUntouched);
  EXPECT_EQ(e.U8(E::kLegend), kUntouched);
  EXPECT_EQ(e.U8(E::kWord96), kUntouched);
}

TEST_F(LoadVersion50Test, SettingsGoToTheirNewPlaces) {
  Load();
  const HostTables h = host();
  EXPECT_EQ(h.block2.I16(1), 301);
  EXPECT_EQ(h.block2.I16(3), 303);
  EXPECT_EQ(h.block2.I16(15), 315);
  EXPECT_EQ(h.block2.Text(17, 4), "T017");
  EXPECT_EQ(h.block2.Text(32, 4), "T032");
  // The first 20-character field is dropped; the last two change places.
  EXPECT_EQ(h.block2.Text(37, 20), "F-A1                ");
  EXPECT_EQ(h.block2.Text(121, 20), "F-A5                ");
  EXPECT_EQ(h.block2.Text(163, 20), "F-A6                ");
  EXPECT_EQ(h.block2.Text(142, 20), "F-A7");
  EXPECT_EQ(h.block2.Text(310, 20), "F-B6                ");
  EXPECT_EQ(h.block2.Text(289, 20), "F-B7");
  EXPECT_EQ(h.block2.U8(331), kUntouched);

  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const AxisRecordView a = h.axes.record(k);
    EXPECT_EQ(a.Text(49, 4), "T049");
    EXPECT_EQ(a.I16(103), 1030);
    EXPECT_EQ(a.I16(111), 1034);
    EXPECT_EQ(a.I16(113), 20);  // (value + 1) x 20
    EXPECT_EQ(a.I16(115), 60);
    EXPECT_EQ(a.I16(121), 180);
    EXPECT_EQ(a.I16(131), 1234);
    EXPECT_EQ(a.I16(133), 1330);
    EXPECT_EQ(a.I16(137), 1332);
    EXPECT_EQ(a.U8(39), kUntouched);
    EXPECT_EQ(a.U8(89), kUntouched);
  }

  EXPECT_EQ(h.table8.I16(0), 8);
  EXPECT_EQ(h.Table8Record(20).I32(2), 70020);
  // The X axes are logarithmic: 5.0 kept their values as logarithms.
  const auto t9 = h.Table9Record(1);
  EXPECT_EQ(h.table9.I16(0), 9);
  EXPECT_EQ(t9.I16(0), 901);
  EXPECT_DOUBLE_EQ(t9.Real(2), 100.0);
  EXPECT_DOUBLE_EQ(t9.Real(18), 100.0);
  EXPECT_EQ(t9.Real(10), 3.0);
  EXPECT_EQ(t9.Real(26), 0.5);

  // The six texts come in the order 0, 1, 2, 4, 3, 5.
  EXPECT_EQ(h.Table12Record(4).Text(4, 255), "T12-4 %01C0200 %31C02");
  EXPECT_EQ(h.Table12Record(4).I16(0), 124);
  EXPECT_EQ(h.Table12Record(3).I16(2), 133);
  EXPECT_EQ(h.legends.entry(20).stringText(), "L20 %12c3400");
  EXPECT_EQ(h.legends.entry(20).stringWord2(), 40);

  const struct {
    int record;
    int16_t word10;
  } table14[] = {{1, 40}, {2, 60}, {3, 20}};
  for (const auto& c : table14) {
    const auto r = h.Table14Record(c.record);
    EXPECT_EQ(r.I16(10), c.word10) << c.record;
    EXPECT_EQ(r.I16(12), 4);
    EXPECT_EQ(r.I16(8), 5);
    EXPECT_EQ(r.U8(16), (300 + c.record) & 0xFF);
  }
  const struct {
    int record;
    int16_t word42;
  } table15[] = {{1, 40}, {3, 80}, {4, 20}};
  for (const auto& c : table15) {
    const auto r = h.Table15Record(c.record);
    EXPECT_EQ(r.I16(42), c.word42) << c.record;
    EXPECT_EQ(r.I16(40), 100 * c.record + 80);
    EXPECT_EQ(r.I16(52), 100 * c.record + 86);
    EXPECT_EQ(r.I16(38), 100 * c.record + 59);
  }

  EXPECT_EQ(h.Table11Record(9).Text(0, 79), "FILE11-9.DAT");
  EXPECT_EQ(h.Table11Record(9).I16(82), 18);
}

TEST_F(LoadVersion50Test, AxisBlocksTakeTheGroupsOfTheirDataFile) {
  Load();
  const HostTables h = host();
  const auto one = h.dataFiles.entry(1), two = h.dataFiles.entry(2);
  EXPECT_EQ(h.axes.record(0).axisLog(), 1);
  EXPECT_EQ(h.axes.record(2).axisLog(), 1);
  EXPECT_EQ(h.axes.record(1).axisLog(), kUntouchedWord);

  const struct {
    int record;
    double real0, real16;
    uint8_t flag;
  } cases[] = {
      {0, 1.5, 3.5, 1},    // U 0 read as 1: the X group of file 1, code 2
      {2, 11.5, 13.5, 0},  // U 2: the X group of the second file kept
      {1, 4.5, 6.5, 0},    // U 1: the Y group of file 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    const AxisRecordView a = h.axes.record(c.record);
    EXPECT_EQ(a.axisReal0(), c.real0);
    EXPECT_EQ(a.axisReal16(), c.real16);
    for (int off : {24, 25, 26}) EXPECT_EQ(a.U8(off), c.flag);
    EXPECT_EQ(a.Text(69, 4), "B" + std::to_string(c.record) + "00");
    EXPECT_EQ(a.Text(29, 4), "B" + std::to_string(c.record) + "03");
    EXPECT_EQ(a.Text(84, 4), "B" + std::to_string(c.record) + "08");
    EXPECT_EQ(a.I16(99), 990 + c.record);
    EXPECT_EQ(a.I16(95), 950 + c.record);
    EXPECT_EQ(a.I16(97), 970 + c.record);
  }
  EXPECT_EQ(h.axes.record(0).Text(54, 4), "   0");  // T 2
  EXPECT_EQ(h.axes.record(1).U8(54), kUntouched);   // T 1
  EXPECT_EQ(one.xAxis(), 0);
  EXPECT_EQ(one.yAxis(), 0);
  EXPECT_EQ(two.xAxis(), 1);
  EXPECT_EQ(two.yAxis(), kUntouchedWord);

  // U 5 names no data file: the block's texts and words only.
  const AxisRecordView a3 = h.axes.record(3);
  EXPECT_EQ(a3.Text(69, 4), "B300");
  EXPECT_EQ(a3.U8(0), kUntouched);
  EXPECT_EQ(a3.U8(24), kUntouched);
  EXPECT_EQ(h.dataFiles.entry(5).U8(E::kXAxis), kUntouched);
}

TEST_F(LoadVersion50Test, WithoutDataFilesNoFlagOrGroupApplies) {
  Copy({"NONE50.PRM"});
  ASSERT_TRUE(LoadVersion50(context(), "NONE50.PRM"));
  const HostTables h = host();
  EXPECT_EQ(h.dataFiles.count(), 0);
  EXPECT_EQ(h.dataFiles.entry(21).path(), "EXTRA.DAT");
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(h.axes.record(k).axisLog(), kUntouchedWord) << k;
    EXPECT_EQ(h.axes.record(k).U8(0), kUntouched) << k;  // U 0 stays 0
  }
  EXPECT_EQ(h.Table11Record(9).Text(0, 79), "FILE11-9.DAT");
}

TEST_F(LoadVersion50Test, OtherVersionsAreNotItsFiles) {
  Copy({"PRM53.PRM", "DPM53.DPM"});
  const auto before = Segment();
  EXPECT_FALSE(LoadVersion50(context(), "PRM53.PRM"));
  EXPECT_FALSE(LoadVersion50(context(), "DPM53.DPM"));
  EXPECT_EQ(Segment(), before);
}

}  // namespace
}  // namespace prmconv
