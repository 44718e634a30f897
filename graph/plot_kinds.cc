#include "graph/plot_kinds.h"

#include <array>
#include <cstddef>

namespace graph {

PlotKind PlotKindOf(int16_t plotType) {
  using S = Shape;
  using F = Fill;
  static constexpr std::array<PlotKind, 36> kKinds = {{
      {S::kLine, F::kFilled},              // A 直線
      {S::kPolygon, F::kFilled},           // B 多角形
      {S::kSpline, F::kFilled},            // C Spline ～
      {S::kClosedSpline, F::kFilled},      // D Spline 〇
      {S::kFunctionSpline, F::kFilled},    // E Spline ～S
      {S::kBSpline, F::kFilled},           // F B-Spline ～B
      {S::kClosedBSpline, F::kFilled},     // G B-Spline 〇B
      {S::kPoint, F::kFilled},             // H 点
      {S::kSmallCircle, F::kFilled},       // I 小丸
      {S::kCircle, F::kFilled},            // J 実丸
      {S::kCircle, F::kWhite},             // K 白丸
      {S::kCircle, F::kEmpty},             // L 空丸
      {S::kDoubleCircle, F::kWhite},       // M 白二重丸
      {S::kDoubleCircle, F::kEmpty},       // N 空二重丸
      {S::kSquare, F::kFilled},            // O 実四角
      {S::kSquare, F::kWhite},             // P 白四角
      {S::kSquare, F::kEmpty},             // Q 空四角
      {S::kDiamond, F::kFilled},           // R 実菱形
      {S::kDiamond, F::kWhite},            // S 白菱形
      {S::kDiamond, F::kEmpty},            // T 空菱形
      {S::kTriangle, F::kFilled},          // U 実三角
      {S::kTriangle, F::kWhite},           // V 白三角
      {S::kTriangle, F::kEmpty},           // W 空三角
      {S::kInvertedTriangle, F::kFilled},  // X 実逆三
      {S::kInvertedTriangle, F::kWhite},   // Y 白逆三
      {S::kInvertedTriangle, F::kEmpty},   // Z 空逆三
      {S::kCross, F::kFilled},             // a 十字
      {S::kX, F::kFilled},                 // b 罰点
      {S::kVerticalBar, F::kFilled},       // c 実縦棒
      {S::kVerticalBar, F::kWhite},        // d 白縦棒
      {S::kVerticalBar, F::kEmpty},        // e 空縦棒
      {S::kHorizontalBar, F::kFilled},     // f 実横棒
      {S::kHorizontalBar, F::kWhite},      // g 白横棒
      {S::kHorizontalBar, F::kEmpty},      // h 空横棒
      {S::kVerticalStep, F::kFilled},      // i 縦階段
      {S::kHorizontalStep, F::kFilled},    // j 横階段
  }};
  if (plotType < 0 || plotType >= static_cast<int>(kKinds.size())) return {S::kCircle, F::kFilled};
  return kKinds[static_cast<std::size_t>(plotType)];
}

}  // namespace graph
