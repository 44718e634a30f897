#include "addinrt/key_translation.h"
#include "addinrt/runtime.h"
#include "addinrt/runtime_records.h"
#include "pc98/keyboard.h"

namespace addinrt {

void Runtime::PollKey(uint16_t& key, bool& shift, bool& ctrl, bool& grph) {
  pc98::Keyboard& keyboard = machine_.keyboard();
  if (!keyboard.KeyAvailable()) return;
  CursorOff();
  key = keyboard.ReadByte();
  if (key == 0) key = static_cast<uint16_t>(keyboard.ReadByte() << 8);
  shift = (GetShiftState() & pc98::kShiftBit) != 0;
  ctrl = (GetShiftState() & pc98::kCtrlBit) != 0;
  grph = (GetShiftState() & pc98::kGrphBit) != 0;
  key = ResolveSpecialKey(key, shift, ctrl, grph);
  CursorOn();
}

void Runtime::TranslateKey(uint16_t key, uint8_t& ch, uint8_t& scan) {
  const TranslatedKey t = addinrt::TranslateKey(key, keyMap_);
  if (t.special) {
    CursorOff();
    if (specialKeyHook_) specialKeyHook_();
  }
  ch = t.ch;
  scan = t.scan;
}

uint8_t Runtime::GetShiftState() { return machine_.keyboard().ShiftState(); }

void Runtime::FlushKeyboard() { machine_.keyboard().Flush(); }

void Runtime::CursorOff() { CallHostService(kServiceCursorOff, 0, 0); }

void Runtime::CursorOn() { CallHostService(kServiceCursorOn, 0, 0); }

void Runtime::SetCursorOptions(uint16_t request) { console().SetCursorOptions(request); }

}  // namespace addinrt
