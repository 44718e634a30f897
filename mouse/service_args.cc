#include "mouse/service_args.h"

namespace mouse {
namespace {

ScreenArea AreaAt(const pc98::Memory& memory, pc98::FarPtr p) {
  return {memory.Byte(p), memory.Byte(p + 1), memory.Byte(p + 2), memory.Byte(p + 3)};
}

}  // namespace

ServiceArgs ReadServiceArgs(const pc98::Memory& memory, pc98::FarPtr block) {
  using A = ServiceArgs;
  ServiceArgs a;
  a.code = memory.Word(block + A::kCode);
  a.columns = memory.Word(block + A::kColumns);
  a.count = memory.Word(block + A::kCount);
  a.top = memory.Pointer(block + A::kTop);
  a.current = memory.Pointer(block + A::kCurrent);
  a.pointerX = memory.Pointer(block + A::kPointerX);
  a.pointerY = memory.Pointer(block + A::kPointerY);
  a.key = memory.Pointer(block + A::kKey);
  a.doubleClick = memory.Pointer(block + A::kDoubleClick);
  a.area = AreaAt(memory, block + A::kArea);
  a.parentArea = AreaAt(memory, block + A::kParentArea);
  for (int k = 0; k < 4; ++k) a.listOptions[k] = memory.Byte(block + A::kListOptions + k);
  a.parentCurrent = memory.Word(block + A::kParentCurrent);
  a.parentTop = memory.Word(block + A::kParentTop);
  a.parentColumns = memory.Word(block + A::kParentColumns);
  return a;
}

}  // namespace mouse
