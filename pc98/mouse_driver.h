#ifndef PC98_MOUSE_DRIVER_H_
#define PC98_MOUSE_DRIVER_H_

#include <cstdint>

namespace pc98 {

struct MouseRegs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

// The mouse driver behind int 33h, and the hardware side that a script or a
// terminal drives. Functions: 0 reset, 1 show pointer, 2 hide pointer, 3 read
// state, 4 set position, 5/6 left press/release info, 7/8 right
// press/release info, 10h horizontal range, 11h vertical range. A button
// that is down reads as FFFFh, one that is up as 0. Each press or release query
// answers the count since the previous query of the same kind and empties
// it. Without a driver int 33h leaves the registers as they were (so reset
// answers AX = 0).
class MouseDriver {
 public:
  explicit MouseDriver(bool installed);

  bool installed() const { return installed_; }
  MouseRegs Int33(MouseRegs in);

  // Hardware side.
  void MoveTo(int x, int y);              // clipped to the ranges
  void SetButton(int button, bool down);  // 0 left, 1 right
  int x() const { return x_; }
  int y() const { return y_; }
  bool down(int button) const { return buttons_[button & 1].down; }
  bool pointerShown() const { return shown_; }
  void SetScreenSize(int width, int height);  // for reset's ranges

  friend bool operator==(const MouseDriver&, const MouseDriver&) = default;

 private:
  struct Button {
    bool down = false;
    uint16_t presses = 0, releases = 0;
    friend bool operator==(const Button&, const Button&) = default;
  };
  void Reset();
  bool installed_;
  bool shown_ = false;
  int x_ = 0, y_ = 0;
  int minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 399;
  int width_ = 640, height_ = 400;
  Button buttons_[2];
};

}  // namespace pc98

#endif  // PC98_MOUSE_DRIVER_H_
