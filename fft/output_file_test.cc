#include "fft/output_file.h"

#include <gtest/gtest.h>

#include "addinrt/runtime.h"
#include "fft/settings.h"
#include "pc98/memory.h"
#include "pc98/sjis.h"
#include "util/shift_jis.h"

namespace fft {
namespace {

TEST(OutputLines, HeadAndFiftyCharacterDataLines) {
  EXPECT_EQ(HeadLine("A:\\DATA.DAT"), "Creator:FFT.ADI Origin:A:\\DATA.DAT");
  struct Case {
    double re, im;
    const char* line;
  } cases[] = {
      {5.0, 0.0, "( 5.00000000000000E+0000,  0.00000000000000E+0000)"},
      {-1.0, -0.0, "(-1.00000000000000E+0000, -0.00000000000000E+0000)"},
      {1.5e-300, -2.25e300, "( 1.50000000000000E-0300, -2.25000000000000E+0300)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DataLine(c.re, c.im), c.line);
    EXPECT_EQ(DataLine(c.re, c.im).size(), 50u);
  }
}

TEST(OutputLines, XExpression) {
  EXPECT_EQ(XExpression(false, 10.0, 1024, 1000), "%00-1");
  // 1000 points over 10: 1024 sampling intervals of 0.01.
  EXPECT_EQ(XExpression(true, 10.0, 1024, 1000), "(%00-1)* 9.76562500000000E-0002");
  EXPECT_EQ(XExpression(true, 8.0, 4, 4), "(%00-1)* 1.25000000000000E-0001");
}

class RegisterSpectrumTest : public ::testing::Test {
 protected:
  pc98::Memory memory;
  addinrt::DataFileTableView table{memory, {0x2000, 0x42E8}};
};

TEST_F(RegisterSpectrumTest, ThreeEntriesFromTheTemplate) {
  const addinrt::DataFileEntryView tmpl = table.entry(0);
  for (int i = 0; i < addinrt::DataFileEntryView::kSize; ++i) tmpl.SetU8(i, static_cast<uint8_t>(i * 7));
  tmpl.set_yExpression("TEMPLATE");
  table.set_count(2);
  table.entry(2).set_legend("old");
  ASSERT_TRUE(RegisterSpectrum(table, "A:\\$FFT$.DAT", "%00-1"));
  EXPECT_EQ(table.count(), 5);
  EXPECT_EQ(table.entry(2).legend(), "old");
  const char* legends[] = {"実数部", "虚数部", "絶対値"};
  const int16_t yColumns[] = {1, 2, 1};
  const char* yExpressions[] = {"TEMPLATE", "TEMPLATE", "SQRT(%01^2+%02^2)"};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const addinrt::DataFileEntryView e = table.entry(3 + k);
    EXPECT_EQ(e.path(), "A:\\$FFT$.DAT");
    EXPECT_EQ(e.xColumn(), 0);
    EXPECT_EQ(e.yColumn(), yColumns[k]);
    EXPECT_EQ(e.plotType(), 0);
    EXPECT_EQ(e.entryStepLines(), 1);
    EXPECT_EQ(e.I16(addinrt::DataFileEntryView::kWord102), 0);
    EXPECT_EQ(e.I16(addinrt::DataFileEntryView::kWord104), 0);
    EXPECT_EQ(e.entrySkipLines(), 1);
    EXPECT_EQ(e.entryFinalLine(), -1);
    EXPECT_EQ(e.legend(), util::Utf8ToCp932(legends[k]));
    EXPECT_EQ(e.xExpression(), "%00-1");
    EXPECT_EQ(e.yExpression(), yExpressions[k]);
    // Every other byte is the template's.
    for (int i : {84, 86, 90, 96, 106, 148, 151, 159, 166}) EXPECT_EQ(e.U8(i), tmpl.U8(i)) << "byte " << i;
  }
}

TEST_F(RegisterSpectrumTest, OnlyWhileThreeMoreFit) {
  for (int count : {17, 18, 20, -1}) {
    table.set_count(static_cast<int16_t>(count));
    table.entry(21).set_legend("");
    EXPECT_EQ(RegisterSpectrum(table, "P", "X"), count == 17) << count;
    EXPECT_EQ(table.count(), count == 17 ? 20 : count);
    EXPECT_EQ(table.entry(21).legend(), "");
  }
}

TEST(ItemTexts, LabelsAndValuesLineUp) {
  Settings s;
  s.outputFile = "A:\\WORK\\$FFT$.DAT";
  std::array<std::string, kItemCount> t = ItemTexts(s);
  auto utf8 = [&](int i) { return pc98::SjisToUtf8(t[i]); };
  EXPECT_EQ(utf8(0), "入力ファイル名  :");
  EXPECT_EQ(utf8(1), "出力ファイル名  :$FFT$.DAT");
  EXPECT_EQ(utf8(2), "実数部デ－タ　  :      Column  1");
  EXPECT_EQ(utf8(3), "虚数部デ－タ　  :      Column  2");
  EXPECT_EQ(utf8(4), "デ－タ範囲      :         無指定");
  EXPECT_EQ(utf8(5), "先頭スキップ行数:              0");
  EXPECT_EQ(utf8(6), "読込ステップ行数:              1");
  EXPECT_EQ(utf8(7), "読込 最  終 行数:             -1");
  EXPECT_EQ(utf8(8), "入力デ－タ　　　:         複素数");
  EXPECT_EQ(utf8(9), " ◎実    行                ");
  EXPECT_EQ(utf8(10), " ×中　　止                ");
  for (int i = 2; i <= 8; ++i) EXPECT_EQ(t[i].size(), 32u) << i;

  s.inputFile = "A:\\SUB\\DATA.DAT";
  s.columns = {0, 99, 12, 345, 32000};
  s.rangeGiven = true;
  s.range = 2.5;
  s.dataKind = DataKind::kReal;
  t = ItemTexts(s);
  EXPECT_EQ(utf8(0), "入力ファイル名  :DATA.DAT");
  EXPECT_EQ(utf8(2), "実数部デ－タ　  :      Numbering");
  EXPECT_EQ(utf8(3), "虚数部デ－タ　  :      Column 99");
  EXPECT_EQ(utf8(4), "デ－タ範囲      : 2.500000E+0000");
  EXPECT_EQ(utf8(5), "先頭スキップ行数:             12");
  EXPECT_EQ(utf8(7), "読込 最  終 行数:          32000");
  EXPECT_EQ(utf8(8), "入力デ－タ　　　:         　実数");
}

}  // namespace
}  // namespace fft
