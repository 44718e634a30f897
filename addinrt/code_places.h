#ifndef ADDINRT_CODE_PLACES_H_
#define ADDINRT_CODE_PLACES_H_

#include <cstdint>

#include "pc98/machine.h"

namespace addinrt {

// Where in an add-in a file operation runs, as the run-time error stop
// names it: an offset in the program's first code segment.
enum class CodePlace : uint16_t {
  kFftReadInput = 0x0A3C,
  kFftWriteOutput = 0x0C18,
  kCalcReadBack = 0x0B2E,
  kCalcWriteOutput = 0x0D74,
};

inline pc98::FarPtr PlaceOf(pc98::Machine& machine, CodePlace place) {
  return machine.processes().PlaceInProgram(static_cast<uint16_t>(place));
}

}  // namespace addinrt

#endif  // ADDINRT_CODE_PLACES_H_
