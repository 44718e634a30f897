#ifndef ADDINRT_SERVICE_ARGS_H_
#define ADDINRT_SERVICE_ARGS_H_

#include <cstdint>

#include "addinrt/memory_view.h"
#include "addinrt/screen_area.h"

namespace addinrt {

// HostService codes.
enum ServiceCode : uint16_t {
  kServiceList = 0,
  kServiceLineEdit = 1,
  kServicePromptRow = 2,
  kServiceFreePointer = 3,
  kServiceCursorOff = 10,
  kServiceCursorOn = 11,
};

// The 24 argument words of a HostService call as they lie on the stack
// after the call: word 24 (pushed last) at the lowest address, word 1
// (`code`, pushed first) at +46. Far references are offset then segment.
class ServiceArgsView : public MemoryView {
 public:
  using MemoryView::MemoryView;
  static constexpr int kSize = 48;
  static constexpr int kParentColumns = 0, kParentTop = 2, kParentCurrent = 4, kListOptions = 6, kParentArea = 10,
                       kArea = 14, kDoubleClick = 18, kKey = 22, kPointerY = 26, kPointerX = 30, kCurrent = 34,
                       kTop = 38, kCount = 42, kColumns = 44, kCode = 46;

  uint16_t code() const { return U16(kCode); }
  void set_code(uint16_t v) const { SetU16(kCode, v); }
  uint16_t columns() const { return U16(kColumns); }
  void set_columns(uint16_t v) const { SetU16(kColumns, v); }
  uint16_t count() const { return U16(kCount); }
  void set_count(uint16_t v) const { SetU16(kCount, v); }
  pc98::FarPtr top() const { return Pointer(kTop); }
  void set_top(pc98::FarPtr p) const { SetPointer(kTop, p); }
  pc98::FarPtr current() const { return Pointer(kCurrent); }
  void set_current(pc98::FarPtr p) const { SetPointer(kCurrent, p); }
  pc98::FarPtr pointerX() const { return Pointer(kPointerX); }
  void set_pointerX(pc98::FarPtr p) const { SetPointer(kPointerX, p); }
  pc98::FarPtr pointerY() const { return Pointer(kPointerY); }
  void set_pointerY(pc98::FarPtr p) const { SetPointer(kPointerY, p); }
  pc98::FarPtr key() const { return Pointer(kKey); }
  void set_key(pc98::FarPtr p) const { SetPointer(kKey, p); }
  pc98::FarPtr doubleClick() const { return Pointer(kDoubleClick); }
  void set_doubleClick(pc98::FarPtr p) const { SetPointer(kDoubleClick, p); }
  ScreenArea area() const { return AreaAt(kArea); }
  void set_area(ScreenArea a) const { SetAreaAt(kArea, a); }
  ScreenArea parentArea() const { return AreaAt(kParentArea); }
  void set_parentArea(ScreenArea a) const { SetAreaAt(kParentArea, a); }
  ListOptions listOptions() const {
    return {U8(kListOptions), U8(kListOptions + 1), U8(kListOptions + 2), U8(kListOptions + 3)};
  }
  void set_listOptions(ListOptions o) const {
    SetU8(kListOptions, o.wrapAround);
    SetU8(kListOptions + 1, o.firstLetterSelect);
    SetU8(kListOptions + 2, o.pullDown);
    SetU8(kListOptions + 3, o.framed);
  }
  uint16_t parentCurrent() const { return U16(kParentCurrent); }
  void set_parentCurrent(uint16_t v) const { SetU16(kParentCurrent, v); }
  uint16_t parentTop() const { return U16(kParentTop); }
  void set_parentTop(uint16_t v) const { SetU16(kParentTop, v); }
  uint16_t parentColumns() const { return U16(kParentColumns); }
  void set_parentColumns(uint16_t v) const { SetU16(kParentColumns, v); }
  // The window words of a call that describes no window (codes 10 and 11).
  void ClearWindowFields() const {
    set_area({});
    set_parentArea({});
    set_listOptions({0, 0, 0, 0});
    set_parentCurrent(0);
    set_parentTop(0);
    set_parentColumns(0);
  }

 private:
  ScreenArea AreaAt(int off) const { return {U8(off), U8(off + 1), U8(off + 2), U8(off + 3)}; }
  void SetAreaAt(int off, ScreenArea a) const {
    SetU8(off, a.column);
    SetU8(off + 1, a.row);
    SetU8(off + 2, a.height);
    SetU8(off + 3, a.width);
  }
};

}  // namespace addinrt

#endif  // ADDINRT_SERVICE_ARGS_H_
