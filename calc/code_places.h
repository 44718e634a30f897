#ifndef CALC_CODE_PLACES_H_
#define CALC_CODE_PLACES_H_

#include <cstdint>

#include "pc98/machine.h"

namespace calc {

// Where in the program a file operation runs, as the run-time error stop
// names it: an offset in the program's first code segment.
enum class CodePlace : uint16_t {
  kReadBack = 0x0B2E,
  kWriteOutput = 0x0D74,
};

inline pc98::FarPtr PlaceOf(pc98::Machine& machine, CodePlace place) {
  return machine.processes().PlaceInProgram(static_cast<uint16_t>(place));
}

}  // namespace calc

#endif  // CALC_CODE_PLACES_H_
