#ifndef MOUSE_HANDLER_H_
#define MOUSE_HANDLER_H_

#include <cstdint>

#include "addinrt/service_args.h"
#include "mouse/driver_layer.h"
#include "mouse/text_cursor.h"

namespace pc98 {
class Machine;
class Memory;
}  // namespace pc98

namespace mouse {

// KeyCodes the handler answers with.
namespace keycode {
constexpr uint16_t kReturn = 0x0D0D, kEscape = 0x1B1B, kUp = 0x3A00, kDown = 0x3D00, kLeft = 0x3B00, kRight = 0x3C00,
                   kChanged = 0x0100, kSpecial = 0x8100;
constexpr uint16_t Character(uint8_t c) { return static_cast<uint16_t>(c * 0x0101); }
}  // namespace keycode

using addinrt::ScreenArea;
// The caller's argument block, read where it lies (the runtime's own
// header-only view; MOUSE links no runtime).
using ServiceArgs = addinrt::ServiceArgsView;

// The resident handler: turns the mouse into the answer of one HostService
// call. It writes only through the call's references.
class Handler {
 public:
  static constexpr uint16_t kNoCode = 0xFFFF;

  explicit Handler(pc98::Machine& machine);

  DriverLayer& driver() { return driver_; }
  const TextCursor& cursor() const { return cursor_; }
  uint16_t prevCode() const { return prevCode_; }

  void Serve(const ServiceArgs& args);

 private:
  // The left button since the previous query, and where the mouse is.
  struct LeftButton {
    int presses = 0;
    int releases = 0;
    bool down = false;
  };
  struct Cell {
    int col = 0, row = 0;  // 0-based
    int mx = 0, my = 0;    // 1-based
  };

  void CursorService(uint16_t code);
  Cell TrackTextCursor();
  bool DoubleClick(LeftButton& left);

  void ListRules(const ServiceArgs& a, LeftButton& left, const Cell& cell);
  void LineEditRules(const ServiceArgs& a, LeftButton& left, const Cell& cell);
  void PromptRowRules(const ServiceArgs& a, const LeftButton& left, const Cell& cell);
  void FreePointerRules(const ServiceArgs& a, LeftButton& left);

  int16_t Ref(pc98::FarPtr p) const;
  void SetRef(pc98::FarPtr p, uint16_t v);

  pc98::Memory& memory_;
  DriverLayer driver_;
  TextCursor cursor_;
  uint16_t prevCode_ = kNoCode;
  uint16_t savedX_ = 0, savedY_ = 0;
};

}  // namespace mouse

#endif  // MOUSE_HANDLER_H_
