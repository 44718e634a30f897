#ifndef FFT_CODE_PLACES_H_
#define FFT_CODE_PLACES_H_

#include <cstdint>

#include "pc98/machine.h"

namespace fft {

// Where in the program a file operation runs, as the run-time error stop
// names it: an offset in the program's first code segment.
enum class CodePlace : uint16_t {
  kReadInput = 0x0A3C,
  kWriteOutput = 0x0C18,
};

inline pc98::FarPtr PlaceOf(pc98::Machine& machine, CodePlace place) {
  return machine.processes().PlaceInProgram(static_cast<uint16_t>(place));
}

}  // namespace fft

#endif  // FFT_CODE_PLACES_H_
