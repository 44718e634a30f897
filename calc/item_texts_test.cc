#include "calc/item_texts.h"

#include <gtest/gtest.h>

#include "addinrt/runtime.h"
#include "calc/plot_kinds.h"
#include "util/shift_jis.h"

namespace calc {
namespace {

using util::Utf8ToCp932;

CalcSettings Initial() {
  CalcSettings s;
  s.outputFile = "A:\\WORK\\$CALC$.DAT";
  return s;
}

TEST(ItemTexts, InitialSettings) {
  const auto t = BuildItemTexts(Initial());
  EXPECT_EQ(t[kItemFile], Utf8ToCp932("ファイル名: $CALC$.DAT"));
  EXPECT_EQ(t[kItemExpression], Utf8ToCp932("関　数  式: X"));
  EXPECT_EQ(t[kItemStart], Utf8ToCp932("始      点: 0.000000E+0000"));
  EXPECT_EQ(t[kItemEnd], Utf8ToCp932("終      点: 1.000000E+0000"));
  EXPECT_EQ(t[kItemWidthX], Utf8ToCp932("範      囲: 1.000000E+0000"));
  EXPECT_EQ(t[kItemDivisions], Utf8ToCp932("分  割  数:            100"));
  EXPECT_EQ(t[kItemIncludeStart], Utf8ToCp932("始  点　含:           Yes "));
  EXPECT_EQ(t[kItemScaleClear], Utf8ToCp932("ｽｹ-ﾙ･ｸﾘｱ  :           Yes "));
  EXPECT_EQ(t[kItemPlotKind], Utf8ToCp932("ﾄﾞｯﾄ･ﾀｲﾌﾟ : A:直    線 － "));
  EXPECT_EQ(t[kItemFit], Utf8ToCp932("最小二乗フィット関数  "));
  EXPECT_EQ(t[kItemDrawClear], Utf8ToCp932(" ○描　　画(画面消去) "));
  EXPECT_EQ(t[kItemDone], Utf8ToCp932(" ◎設定終了           "));
  EXPECT_EQ(t[kItemQuit], Utf8ToCp932(" ×中　　止           "));
}

TEST(ItemTexts, ValuesOfAGroupStartInOneColumnAndFillTheWidth) {
  CalcSettings s = Initial();
  s.startX = -12.5;
  s.divisions = 32767;
  s.includeEnd = false;
  s.plotKind = 28;
  const auto t = BuildItemTexts(s);
  for (int i = kItemStart; i <= kItemPlotKind; ++i) {
    EXPECT_EQ(t[i].size(), static_cast<size_t>(kItemWidth)) << "item " << i;
  }
  EXPECT_EQ(t[kItemStart], Utf8ToCp932("始      点:-1.250000E+0001"));
  EXPECT_EQ(t[kItemIncludeEnd], Utf8ToCp932("終　点　含:           No  "));
  EXPECT_EQ(t[kItemPlotKind].substr(12), PlotKindName(28));
}

TEST(ItemTexts, ExpressionShowsFourteenBytesWithoutSplittingAPair) {
  CalcSettings s = Initial();
  s.expression = "SIN(X)*COS(X)+EXP(X)";
  EXPECT_EQ(BuildItemTexts(s)[kItemExpression], Utf8ToCp932("関　数  式: ") + "SIN(X)*COS(X)+");
  // A pair at bytes 14 and 15 stays out whole.
  s.expression = "1234567890123" + Utf8ToCp932("円");
  EXPECT_EQ(BuildItemTexts(s)[kItemExpression], Utf8ToCp932("関　数  式: ") + "1234567890123");
}

TEST(PlotKinds, ThirtySixNamesOfFourteenBytes) {
  const auto& names = PlotKindNames();
  for (int i = 0; i < addinrt::DataFileEntryView::kPlotKinds; ++i) {
    EXPECT_EQ(names[i].size(), static_cast<size_t>(kPlotKindNameWidth)) << "kind " << i;
    EXPECT_EQ(names[i][0], i < 26 ? 'A' + i : 'a' + (i - 26)) << "kind " << i;
    // Every character made it into code page 932.
    EXPECT_EQ(names[i].find('?'), std::string::npos) << "kind " << i;
  }
  EXPECT_EQ(names[0], Utf8ToCp932("A:直    線 － "));
  EXPECT_EQ(names[35], Utf8ToCp932("j:横 階 段 」 "));
  // The two PC-98 characters that code page 932 lacks.
  EXPECT_EQ(names[28], Utf8ToCp932("c:実 縦 棒 ") + "\x86\xA5 ");
  EXPECT_EQ(names[31], Utf8ToCp932("f:実 横 棒 ") + "\x86\xA3 ");
}

}  // namespace
}  // namespace calc
