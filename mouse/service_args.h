#ifndef MOUSE_SERVICE_ARGS_H_
#define MOUSE_SERVICE_ARGS_H_

#include <cstdint>

#include "pc98/far_ptr.h"
#include "pc98/memory.h"

namespace mouse {

// HostService codes.
enum ServiceCode : uint16_t {
  kList = 0, kLineEdit = 1, kPromptRow = 2, kFreePointer = 3, kCursorOff = 10, kCursorOn = 11,
};

// Column, row (both from 1), height and width of a window's inner area.
struct ScreenArea {
  int x = 0, y = 0, height = 0, width = 0;
};

// The 24 argument words of a HostService call, read from where they lie:
// the last pushed word (parentColumns) at the lowest address, code at +46.
// Far references are offset, then segment.
struct ServiceArgs {
  static constexpr int kBytes = 48;
  static constexpr int kParentColumns = 0, kParentTop = 2, kParentCurrent = 4,
                       kListOptions = 6, kParentArea = 10, kArea = 14, kDoubleClick = 18,
                       kKey = 22, kPointerY = 26, kPointerX = 30, kCurrent = 34, kTop = 38,
                       kCount = 42, kColumns = 44, kCode = 46;

  uint16_t code = 0;
  uint16_t columns = 0;
  uint16_t count = 0;
  pc98::FarPtr top, current, pointerX, pointerY, key, doubleClick;
  ScreenArea area, parentArea;
  uint8_t listOptions[4] = {};
  uint16_t parentCurrent = 0, parentTop = 0, parentColumns = 0;

  bool pullDown() const { return listOptions[2] != 0; }
  bool framed() const { return listOptions[3] != 0; }
};

ServiceArgs ReadServiceArgs(const pc98::Memory& memory, pc98::FarPtr block);

}  // namespace mouse

#endif  // MOUSE_SERVICE_ARGS_H_
