#ifndef CALC_CALC_FILE_H_
#define CALC_CALC_FILE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/calc_settings.h"
#include "pc98/far_ptr.h"

namespace pc98 {
class Machine;
}

namespace calc {

// The head line that carries the expression in the host's data-file
// option form; spaces go, since the options are split at them.
std::string HeadLine1(std::string_view expression);
// The head line that carries the other settings.
std::string HeadLine2(const CalcSettings& s);

// The grid points written: i from `first` to `last`, x = start + step * i.
struct Grid {
  int32_t first = 0;
  int32_t last = 0;
  double start = 0.0;
  double step = 0.0;
  double X(int32_t i) const { return start + step * i; }
  int32_t size() const { return last >= first ? last - first + 1 : 0; }
};
Grid GridOf(const CalcSettings& s);

// One data line, both columns x, with its CR LF.
void AppendDataLine(std::string& out, double x);

// Creates (or replaces) the file and writes the head lines and the grid.
// An I/O error is the run-time error stop at `place`.
void WriteCalcFile(pc98::Machine& machine, std::string_view path, const CalcSettings& s, pc98::FarPtr place);

}  // namespace calc

#endif  // CALC_CALC_FILE_H_
