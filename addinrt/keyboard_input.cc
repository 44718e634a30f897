#include "addinrt/runtime.h"
#include "addinrt/runtime_records.h"
#include "pc98/keyboard.h"

namespace addinrt {

constexpr uint16_t kSpecialKey = 0x8100;

void Runtime::PollKey(uint16_t& key, bool& shift, bool& ctrl, bool& grph) {
  pc98::Keyboard& keyboard = machine_.keyboard();
  if (!keyboard.KeyAvailable()) return;
  CursorOff();
  key = keyboard.ReadByte();
  if (key == 0) key = static_cast<uint16_t>(keyboard.ReadByte() << 8);
  shift = (GetShiftState() & pc98::kShiftBit) != 0;
  ctrl = (GetShiftState() & pc98::kCtrlBit) != 0;
  grph = (GetShiftState() & pc98::kGrphBit) != 0;
  if (grph && !shift && !ctrl && key == 0x0081) key = kSpecialKey;
  CursorOn();
}

void Runtime::TranslateKey(uint16_t key, uint8_t& ch, uint8_t& scan) {
  scan = static_cast<uint8_t>(key >> 8);
  ch = static_cast<uint8_t>(key);
  if (ch == 0) {
    switch (scan) {
      case pc98::ext::kUp: ch = Key(kMoveUp); break;
      case pc98::ext::kDown: ch = Key(kMoveDown); break;
      case pc98::ext::kLeft: ch = Key(kMoveLeft); break;
      case pc98::ext::kRight: ch = Key(kMoveRight); break;
      case pc98::ext::kRollUp: ch = Key(kRollUp); break;
      case pc98::ext::kRollDown: ch = Key(kRollDown); break;
      case pc98::ext::kHomeClr: ch = Key(kHomePosition); break;
      case pc98::ext::kShiftHome: ch = Key(kFinalPosition); break;
      case pc98::ext::kDelete: ch = Key(kDelete); break;
      case kSpecialKey >> 8:
        CursorOff();
        if (specialKeyHook_) specialKeyHook_();
        break;
      default: break;
    }
  }
  // Also for what the table gave: a binding to BS, CR or ESC follows
  // those keys' own bindings.
  if (ch == 0x08) ch = Key(kBackSpace);
  if (ch == 0x0D) ch = Key(kSelectMenu);
  if (ch == 0x1B) ch = Key(kCloseWindow);
}

uint8_t Runtime::GetShiftState() { return machine_.keyboard().ShiftState(); }

void Runtime::FlushKeyboard() { machine_.keyboard().Flush(); }

void Runtime::CursorOff() { CallHostService(kServiceCursorOff, 0, 0); }

void Runtime::CursorOn() { CallHostService(kServiceCursorOn, 0, 0); }

void Runtime::SetCursorOptions(uint16_t request) { console().SetCursorOptions(request); }

}  // namespace addinrt
