#include "pc98/mouse_driver.h"

#include <algorithm>
#include <utility>

namespace pc98 {
namespace {

constexpr uint16_t kDown = 0xFFFF, kUp = 0;
constexpr uint16_t kButtonCount = 2;

uint16_t Saturating(uint16_t n) { return n == 0xFFFF ? n : static_cast<uint16_t>(n + 1); }

}  // namespace

MouseDriver::MouseDriver(bool installed) : installed_(installed) {}

MouseRegs MouseDriver::Int33(MouseRegs in) {
  if (!installed_) return in;
  MouseRegs out = in;
  auto position = [&] {
    out.cx = static_cast<uint16_t>(x_);
    out.dx = static_cast<uint16_t>(y_);
  };
  // Press and release queries: the state of the button, the count since the
  // previous query of the same kind (which empties it), the position.
  auto events = [&](int button, bool presses) {
    Button& b = buttons_[button];
    uint16_t& counter = presses ? b.presses : b.releases;
    out.ax = b.down ? kDown : kUp;
    out.bx = counter;
    counter = 0;
    position();
  };
  switch (in.ax) {
    case 0x00:
      Reset();
      out.ax = kDown;  // driver present
      out.bx = kButtonCount;
      break;
    case 0x01: shown_ = true; break;
    case 0x02: shown_ = false; break;
    case 0x03:
      out.ax = buttons_[0].down ? kDown : kUp;
      out.bx = buttons_[1].down ? kDown : kUp;
      position();
      break;
    case 0x04: MoveTo(static_cast<int16_t>(in.cx), static_cast<int16_t>(in.dx)); break;
    case 0x05: events(0, true); break;
    case 0x06: events(0, false); break;
    case 0x07: events(1, true); break;
    case 0x08: events(1, false); break;
    case 0x10:
    case 0x11: {
      int lo = static_cast<int16_t>(in.cx), hi = static_cast<int16_t>(in.dx);
      if (lo > hi) std::swap(lo, hi);
      if (in.ax == 0x10) {
        minX_ = lo;
        maxX_ = hi;
      } else {
        minY_ = lo;
        maxY_ = hi;
      }
      MoveTo(x_, y_);
      break;
    }
    default: break;
  }
  return out;
}

void MouseDriver::MoveTo(int x, int y) {
  x_ = std::clamp(x, minX_, maxX_);
  y_ = std::clamp(y, minY_, maxY_);
}

void MouseDriver::SetButton(int button, bool down) {
  Button& b = buttons_[button & 1];
  if (down && !b.down) b.presses = Saturating(b.presses);
  if (!down && b.down) b.releases = Saturating(b.releases);
  b.down = down;
}

void MouseDriver::SetScreenSize(int width, int height) {
  width_ = width;
  height_ = height;
  minX_ = 0;
  maxX_ = width_ - 1;
  minY_ = 0;
  maxY_ = height_ - 1;
  MoveTo(x_, y_);
}

void MouseDriver::Reset() {
  minX_ = 0;
  maxX_ = width_ - 1;
  minY_ = 0;
  maxY_ = height_ - 1;
  shown_ = false;
  for (Button& b : buttons_) b.presses = b.releases = 0;
  MoveTo(x_, y_);
}

}  // namespace pc98
