#include "calc/item_texts.h"

#include <cstdio>

#include "addinrt/runtime.h"
#include "calc/plot_kinds.h"
#include "util/shift_jis.h"

namespace calc {

namespace {

using util::Utf8ToCp932;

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
      Utf8ToCp932("ファイル名: ") + addinrt::NameWithoutDirectory(s.outputFile),
      Utf8ToCp932("関　数  式: ") +
          std::string(util::CutWhole(s.expression, kExpressionShown, util::LeadBytes::kLineEditor)),
      Utf8ToCp932("始      点:") + addinrt::SciText(s.startX, 15),
      Utf8ToCp932("終      点:") + addinrt::SciText(s.endX, 15),
      Utf8ToCp932("範      囲:") + addinrt::SciText(s.widthX, 15),
      Utf8ToCp932("分  割  数:") + RightAligned(s.divisions, 15),
      Utf8ToCp932("始  点　含:           ") + std::string(FlagText(s.includeStart)),
      Utf8ToCp932("終　点　含:           ") + std::string(FlagText(s.includeEnd)),
      Utf8ToCp932("ｽｹ-ﾙ･ｸﾘｱ  :           ") + std::string(FlagText(s.scaleClear)),
      Utf8ToCp932("ﾄﾞｯﾄ･ﾀｲﾌﾟ : ") + PlotKindName(s.plotKind),
      Utf8ToCp932("最小二乗フィット関数  "),
      Utf8ToCp932(" ○描　　画(画面消去) "),
      Utf8ToCp932(" ○描　　画(画面保存) "),
      Utf8ToCp932(" ◎設定終了           "),
      Utf8ToCp932(" ×中　　止           "),
  };
  for (auto& text : t) text.resize(util::CutWhole(text, kItemWidth, util::LeadBytes::kLineEditor).size());
  return t;
}

}  // namespace calc
