#ifndef CALC_SETTINGS_READER_H_
#define CALC_SETTINGS_READER_H_

#include <optional>
#include <string>
#include <string_view>

#include "calc/calc_settings.h"
#include "pc98/far_ptr.h"

namespace pc98 {
class Machine;
}

namespace calc {

// The expression named by a "-my" (or "/MY", any case) word of the first
// head line; the last such word wins. Nothing when there is none.
std::optional<std::string> ExpressionFromHeadLine(std::string_view line);

// Brings values from a file into the dialog's limits.
void ClampSettings(CalcSettings& s);

// Takes the settings back from an earlier output file. A missing file
// changes nothing; without the second head line only the expression is
// taken; a field that is not a number ends the reading and keeps what was
// read before it. Any other I/O error is the run-time error stop at `place`.
void ReadCalcSettings(pc98::Machine& machine, std::string_view path, CalcSettings& s, pc98::FarPtr place);

}  // namespace calc

#endif  // CALC_SETTINGS_READER_H_
