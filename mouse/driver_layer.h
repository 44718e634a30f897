#ifndef MOUSE_DRIVER_LAYER_H_
#define MOUSE_DRIVER_LAYER_H_

#include <cstdint>

#include "mouse/mouse_geometry.h"

namespace pc98 {
class Machine;
}

namespace mouse {

// What the driver queries answered last.
struct MouseState {
  bool leftDown = false;
  bool rightDown = false;
  uint16_t eventCount = 0;
  uint16_t mouseX = 0;
  uint16_t mouseY = 0;
  bool pointerShown = false;
};

enum Button : int { kLeftButton = 0, kRightButton = 1 };

// MOUSE's layer over the int 33h driver.
class DriverLayer {
 public:
  explicit DriverLayer(pc98::Machine& machine) : machine_(machine) {}

  const MouseState& state() const { return state_; }
  const MouseGeometry& geometry() const { return geometry_; }
  void UseHiResGeometry() { geometry_ = kHiResGeometry; }

  // True when a driver answered.
  bool Reset();
  void HidePointer();
  void SetPosition(int16_t x, int16_t y);
  void ReadState();
  // Presses or releases of a button since the previous query of that kind.
  uint16_t PressInfo(Button button);
  uint16_t ReleaseInfo(Button button);
  // The pointer kept to the screen of the geometry.
  void SetRanges();
  // At the host's end: the pointer hidden if it was shown, the driver reset.
  void Shutdown();

  void Wait(uint32_t ms);

 private:
  uint16_t ButtonEvents(uint16_t function, Button button);
  pc98::Machine& machine_;
  MouseState state_;
  MouseGeometry geometry_ = kNormalGeometry;
};

}  // namespace mouse

#endif  // MOUSE_DRIVER_LAYER_H_
