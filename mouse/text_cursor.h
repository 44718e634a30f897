#ifndef MOUSE_TEXT_CURSOR_H_
#define MOUSE_TEXT_CURSOR_H_

#include <cstdint>

#include "mouse/mouse_geometry.h"
#include "pc98/memory.h"

namespace mouse {

// The attribute that marks the cell under the mouse: a reversed cell that
// differs from what was there, keeping show, blink, underline and vertical
// line. Yellow, or blue where the cell was reversed yellow, white, cyan or
// magenta already.
uint8_t CursorAttribute(uint8_t attr);

// The mouse's text cursor: one attribute byte rewritten, the old one kept.
class TextCursor {
 public:
  uint16_t mouseOffset = 0;   // the cell under the mouse
  uint16_t cursorOffset = 0;  // where the cursor is drawn
  uint8_t savedAttr = 0;
  bool cursorDrawn = false;

  // Draws at mouseOffset, reading the attribute there afresh.
  void Draw(pc98::Memory& memory, const MouseGeometry& g);
  // Puts the saved attribute back, whatever is in the cell now.
  void Remove(pc98::Memory& memory, const MouseGeometry& g);
  void RemoveIfDrawn(pc98::Memory& memory, const MouseGeometry& g) {
    if (cursorDrawn) Remove(memory, g);
  }
  // The character byte in the code plane under the mouse.
  uint8_t CharUnderMouse(const pc98::Memory& memory, const MouseGeometry& g) const {
    return memory.Byte({g.codeSeg, mouseOffset});
  }
};

}  // namespace mouse

#endif  // MOUSE_TEXT_CURSOR_H_
