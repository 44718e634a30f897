#include "mouse/driver_layer.h"

#include "pc98/machine.h"

namespace mouse {
namespace {

constexpr uint16_t kReset = 0x00, kHide = 0x02, kReadState = 0x03, kSetPosition = 0x04, kLeftPress = 0x05,
                   kLeftRelease = 0x06, kRightPress = 0x07, kRightRelease = 0x08, kHorizontalRange = 0x10,
                   kVerticalRange = 0x11;

}  // namespace

bool DriverLayer::Reset() {
  pc98::MouseRegs r = machine_.Int33({kReset, 0, 0, 0});
  state_.pointerShown = false;
  return (r.ax & 1) != 0;
}

void DriverLayer::HidePointer() {
  machine_.Int33({kHide, 0, 0, 0});
  state_.pointerShown = false;
}

void DriverLayer::SetPosition(int16_t x, int16_t y) {
  machine_.Int33({kSetPosition, 0, static_cast<uint16_t>(x), static_cast<uint16_t>(y)});
}

void DriverLayer::ReadState() {
  pc98::MouseRegs r = machine_.Int33({kReadState, 0, 0, 0});
  state_.leftDown = (r.ax & 1) != 0;
  state_.rightDown = (r.bx & 1) != 0;
  state_.mouseX = r.cx;
  state_.mouseY = r.dx;
}

uint16_t DriverLayer::ButtonEvents(uint16_t function, Button button) {
  pc98::MouseRegs r = machine_.Int33({function, 0, 0, 0});
  (button == kLeftButton ? state_.leftDown : state_.rightDown) = (r.ax & 1) != 0;
  state_.eventCount = r.bx;
  state_.mouseX = r.cx;
  state_.mouseY = r.dx;
  return state_.eventCount;
}

uint16_t DriverLayer::PressInfo(Button button) {
  return ButtonEvents(button == kLeftButton ? kLeftPress : kRightPress, button);
}

uint16_t DriverLayer::ReleaseInfo(Button button) {
  return ButtonEvents(button == kLeftButton ? kLeftRelease : kRightRelease, button);
}

void DriverLayer::SetRanges() {
  machine_.Int33({kHorizontalRange, 0, 0, geometry_.maxX});
  machine_.Int33({kVerticalRange, 0, 0, geometry_.maxY});
}

void DriverLayer::Shutdown() {
  if (state_.pointerShown) HidePointer();
  Reset();
}

void DriverLayer::Wait(uint32_t ms) { machine_.clock().Wait(ms); }

}  // namespace mouse
