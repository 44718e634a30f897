#include "calc/calc_file.h"

#include <algorithm>

#include "addinrt/runtime.h"
#include "pc98/machine.h"
#include "pc98/text_file.h"

namespace calc {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

int Flag(bool on) { return on ? 1 : 0; }

}  // namespace

std::string HeadLine1(std::string_view expression) {
  std::string line = "-mxX -my";
  for (char c : expression) {
    if (c != ' ') line += c;
  }
  return line;
}

std::string HeadLine2(const CalcSettings& s) {
  using addinrt::SciText;
  return "%CALC.ADI " + SciText(s.startX, 23) + " " + SciText(s.endX, 23) + " " + SciText(s.widthX, 23) + " " +
         std::to_string(s.divisions) + " " + std::to_string(Flag(s.includeStart)) + " " +
         std::to_string(Flag(s.includeEnd)) + " " + std::to_string(s.plotKind) + " " +
         std::to_string(Flag(s.scaleClear));
}

Grid GridOf(const CalcSettings& s) {
  // The dialog keeps divisions at 1 or more; guard the division anyway.
  int32_t divisions = std::max<int32_t>(s.divisions, 1);
  Grid g;
  g.first = s.includeStart ? 0 : 1;
  g.last = s.includeEnd ? divisions : divisions - 1;
  g.start = s.startX;
  g.step = (s.endX - s.startX) / divisions;
  return g;
}

void AppendDataLine(std::string& out, double x) {
  const std::string value = addinrt::SciText(x, 23);
  out += value;
  out += ", ";
  out += value;
  out += kLineEnd;
}

void WriteCalcFile(pc98::Machine& machine, std::string_view path, const CalcSettings& s, pc98::FarPtr place) {
  pc98::TextFile file(machine, pc98::IoChecking::kStop, place);
  file.Assign(path);
  file.Rewrite();
  std::string line = HeadLine1(s.expression);
  line += kLineEnd;
  line += HeadLine2(s);
  line += kLineEnd;
  file.Write(line);
  const Grid grid = GridOf(s);
  for (int32_t i = grid.first; i <= grid.last; ++i) {
    // One buffer and one write per line keeps large grids fast.
    line.clear();
    AppendDataLine(line, grid.X(i));
    file.Write(line);
  }
  file.Close();
}

}  // namespace calc
