#include "addinrt/key_input.h"

#include "pc98/keyboard.h"

namespace addinrt {

KeyInput::KeyInput(pc98::Machine& machine, HostLink& link) : machine_(machine), link_(link) {}

void KeyInput::LoadHostKeyTable() { keyMap_ = link_.keyTable().codes(); }

void KeyInput::PollKey(uint16_t& key, bool& shift, bool& ctrl, bool& grph) {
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

TranslatedKey KeyInput::TranslateKey(uint16_t key) {
  const TranslatedKey t = addinrt::TranslateKey(key, keyMap_);
  if (t.special) {
    CursorOff();
    if (specialKeyHook_) specialKeyHook_();
  }
  return t;
}

WaitedKey KeyInput::KeyAfterService() {
  WaitedKey w;
  w.key = link_.answeredKey();
  w.shift = link_.answeredDoubleClick() != 0;
  bool ctrl = false, grph = false;
  PollKey(w.key, w.shift, ctrl, grph);
  w.ch = TranslateKey(w.key).ch;
  return w;
}

uint8_t KeyInput::GetShiftState() { return machine_.keyboard().ShiftState(); }

void KeyInput::FlushKeyboard() { machine_.keyboard().Flush(); }

void KeyInput::CursorOff() { link_.CallHostService(kServiceCursorOff); }

void KeyInput::CursorOn() { link_.CallHostService(kServiceCursorOn); }

void KeyInput::SetCursorOptions(uint16_t request) { machine_.console().SetCursorOptions(request); }

}  // namespace addinrt
