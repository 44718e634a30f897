#ifndef ADDINRT_RUNTIME_RECORDS_H_
#define ADDINRT_RUNTIME_RECORDS_H_

// Private to the runtime's own .cc files: the records behind its stacks and
// where its words lie in the program's memory.

#include <cstdint>
#include <vector>

#include "addinrt/runtime.h"

namespace addinrt {

// Words of the runtime at the start of the program's image segment. The
// references HostService gets point here, so whatever answers it writes
// into the program's own memory.
namespace runtime_word {
enum : int {
  kKey = 0, kCurrent, kTop, kPointerX, kPointerY, kDoubleClick,
  // What codes 10 and 11 (and the prompt's unused references) point at.
  kScratchKey, kScratchCurrent, kScratchTop, kScratchPointerX, kScratchPointerY,
  kScratchDoubleClick,
  kCount,
};
}  // namespace runtime_word

// The 48-byte argument block and the do-nothing procedure that stands for
// HostService until the handshake binds the host's.
constexpr uint16_t kServiceArgsOffset = 0x0020;
constexpr uint16_t kEmptyServiceOffset = 0x0100;

struct Runtime::WindowRecord {
  int saveColumn = 1, saveRow = 1, saveHeight = 0, saveWidth = 0;
  ScreenArea savedArea;
  ColorSet savedColors;
  ListOptions savedListOptions;
  int cursorColumn = 1, cursorRow = 1;
  int savedCurrent = 0, savedTop = 0, savedColumns = 1;
  std::vector<uint8_t> cells;  // the saved screen block, 3 bytes a cell
};

struct Runtime::MenuRecord {
  int rows = 0;
  int itemWidth = 0;
  int count = 0;
};

}  // namespace addinrt

#endif  // ADDINRT_RUNTIME_RECORDS_H_
