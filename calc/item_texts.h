#ifndef CALC_ITEM_TEXTS_H_
#define CALC_ITEM_TEXTS_H_

#include <array>
#include <string>

#include "calc/calc_settings.h"

namespace calc {

constexpr int kItemCount = 15;
constexpr int kItemWidth = 26;

// Items of the dialog by their number.
enum Item : int {
  kItemFile = 0,
  kItemExpression,
  kItemStart,
  kItemEnd,
  kItemWidthX,
  kItemDivisions,
  kItemIncludeStart,
  kItemIncludeEnd,
  kItemScaleClear,
  kItemPlotKind,
  kItemFit,
  kItemDrawClear,
  kItemDrawKeep,
  kItemDone,
  kItemQuit,
};

// The 15 item texts for the settings, in Shift-JIS, each cut at 26 bytes.
std::array<std::string, kItemCount> BuildItemTexts(const CalcSettings& s);

}  // namespace calc

#endif  // CALC_ITEM_TEXTS_H_
