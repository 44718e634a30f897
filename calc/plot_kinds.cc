#include "calc/plot_kinds.h"

#include <algorithm>

#include "addinrt/runtime.h"
#include "util/shift_jis.h"

namespace calc {

namespace {

using util::Utf8ToCp932;

std::array<std::string, addinrt::DataFileEntryView::kPlotKinds> BuildNames() {
  // 86A5h and 86A3h are PC-98 characters that code page 932 lacks, so they
  // go in as bytes.
  return {
      Utf8ToCp932("A:直    線 － "),
      Utf8ToCp932("B:多 角 形 ⊿ "),
      Utf8ToCp932("C: Spline  ～ "),
      Utf8ToCp932("D: Spline  〇 "),
      Utf8ToCp932("E: Spline  ～S"),
      Utf8ToCp932("F:B-Spline ～B"),
      Utf8ToCp932("G:B-Spline 〇B"),
      Utf8ToCp932("H:   点     ･ "),
      Utf8ToCp932("I:小    丸 ・ "),
      Utf8ToCp932("J:実    丸 ● "),
      Utf8ToCp932("K:白　  丸 ○ "),
      Utf8ToCp932("L:空　  丸 ○E"),
      Utf8ToCp932("M:白二重丸 ◎ "),
      Utf8ToCp932("N:空二重丸 ◎E"),
      Utf8ToCp932("O:実 四 角 ■ "),
      Utf8ToCp932("P:白 四 角 □ "),
      Utf8ToCp932("Q:空 四 角 □E"),
      Utf8ToCp932("R:実 菱 形 ◆ "),
      Utf8ToCp932("S:白 菱 形 ◇ "),
      Utf8ToCp932("T:空 菱 形 ◇E"),
      Utf8ToCp932("U:実 三 角 ▲ "),
      Utf8ToCp932("V:白 三 角 △ "),
      Utf8ToCp932("W:空 三 角 △E"),
      Utf8ToCp932("X:実 逆 三 ▼ "),
      Utf8ToCp932("Y:白 逆 三 ▽ "),
      Utf8ToCp932("Z:空 逆 三 ▽E"),
      Utf8ToCp932("a:十  　字 ＋ "),
      Utf8ToCp932("b:罰    点 × "),
      Utf8ToCp932("c:実 縦 棒 ") + "\x86\xA5 ",
      Utf8ToCp932("d:白 縦 棒 ∥ "),
      Utf8ToCp932("e:空 縦 棒 ∥E"),
      Utf8ToCp932("f:実 横 棒 ") + "\x86\xA3 ",
      Utf8ToCp932("g:白 横 棒 ＝ "),
      Utf8ToCp932("h:空 横 棒 ＝E"),
      Utf8ToCp932("i:縦 階 段 「 "),
      Utf8ToCp932("j:横 階 段 」 "),
  };
}

}  // namespace

const std::array<std::string, addinrt::DataFileEntryView::kPlotKinds>& PlotKindNames() {
  static const std::array<std::string, addinrt::DataFileEntryView::kPlotKinds> names = BuildNames();
  return names;
}

const std::string& PlotKindName(int kind) {
  return PlotKindNames()[std::clamp(kind, 0, addinrt::DataFileEntryView::kPlotKinds - 1)];
}

}  // namespace calc
