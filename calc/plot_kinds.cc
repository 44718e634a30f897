#include "calc/plot_kinds.h"

#include <algorithm>

#include "addinrt/runtime.h"

namespace calc {

namespace {

using addinrt::Sj;

std::array<std::string, kPlotKindCount> BuildNames() {
  // 86A5h and 86A3h are PC-98 characters that code page 932 lacks, so they
  // go in as bytes.
  return {
      Sj("A:直    線 － "), Sj("B:多 角 形 ⊿ "), Sj("C: Spline  ～ "),
      Sj("D: Spline  〇 "), Sj("E: Spline  ～S"), Sj("F:B-Spline ～B"),
      Sj("G:B-Spline 〇B"), Sj("H:   点     ･ "), Sj("I:小    丸 ・ "),
      Sj("J:実    丸 ● "), Sj("K:白　  丸 ○ "), Sj("L:空　  丸 ○E"),
      Sj("M:白二重丸 ◎ "), Sj("N:空二重丸 ◎E"), Sj("O:実 四 角 ■ "),
      Sj("P:白 四 角 □ "), Sj("Q:空 四 角 □E"), Sj("R:実 菱 形 ◆ "),
      Sj("S:白 菱 形 ◇ "), Sj("T:空 菱 形 ◇E"), Sj("U:実 三 角 ▲ "),
      Sj("V:白 三 角 △ "), Sj("W:空 三 角 △E"), Sj("X:実 逆 三 ▼ "),
      Sj("Y:白 逆 三 ▽ "), Sj("Z:空 逆 三 ▽E"), Sj("a:十  　字 ＋ "),
      Sj("b:罰    点 × "), Sj("c:実 縦 棒 ") + "\x86\xA5 ", Sj("d:白 縦 棒 ∥ "),
      Sj("e:空 縦 棒 ∥E"), Sj("f:実 横 棒 ") + "\x86\xA3 ", Sj("g:白 横 棒 ＝ "),
      Sj("h:空 横 棒 ＝E"), Sj("i:縦 階 段 「 "), Sj("j:横 階 段 」 "),
  };
}

}  // namespace

const std::array<std::string, kPlotKindCount>& PlotKindNames() {
  static const std::array<std::string, kPlotKindCount> names = BuildNames();
  return names;
}

const std::string& PlotKindName(int kind) {
  return PlotKindNames()[std::clamp(kind, 0, kPlotKindCount - 1)];
}

}  // namespace calc
