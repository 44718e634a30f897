#include "calc/item_texts.h"

#include <cstdio>

#include "addinrt/runtime.h"
#include "calc/plot_kinds.h"
#include "calc/text_cut.h"

namespace calc {

namespace {

using addinrt::Sj;

constexpr size_t kExpressionShown = 14;

std::string RightAligned(int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%*d", width, value);
  return buf;
}

}  // namespace

std::array<std::string, kItemCount> BuildItemTexts(const CalcSettings& s) {
  // Labels are 12, 11 or 22 bytes so that the values of a group line up.
  std::array<std::string, kItemCount> t = {
      Sj("ファイル名: ") + addinrt::NameWithoutDirectory(s.outputFile),
      Sj("関　数  式: ") + CutText(s.expression, kExpressionShown),
      Sj("始      点:") + addinrt::SciText(s.startX, 15),
      Sj("終      点:") + addinrt::SciText(s.endX, 15),
      Sj("範      囲:") + addinrt::SciText(s.widthX, 15),
      Sj("分  割  数:") + RightAligned(s.divisions, 15),
      Sj("始  点　含:           ") + std::string(FlagText(s.includeStart)),
      Sj("終　点　含:           ") + std::string(FlagText(s.includeEnd)),
      Sj("ｽｹ-ﾙ･ｸﾘｱ  :           ") + std::string(FlagText(s.scaleClear)),
      Sj("ﾄﾞｯﾄ･ﾀｲﾌﾟ : ") + PlotKindName(s.plotKind),
      Sj("最小二乗フィット関数  "),
      Sj(" ○描　　画(画面消去) "),
      Sj(" ○描　　画(画面保存) "),
      Sj(" ◎設定終了           "),
      Sj(" ×中　　止           "),
  };
  for (auto& text : t) text = CutText(text, kItemWidth);
  return t;
}

}  // namespace calc
