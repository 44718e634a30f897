#include "mouse/handler.h"

namespace mouse {
namespace {

bool Inside(const ScreenArea& a, int mx, int my) {
  return a.column <= mx && mx < a.column + a.width && a.row <= my && my < a.row + a.height;
}

// The top-left corner of the window's frame.
bool OnCloseBox(const ScreenArea& a, int mx, int my) { return mx == a.column - 1 && my == a.row - 1; }

}  // namespace

void Handler::ListRules(const ServiceArgs& a, LeftButton& left, const Cell& cell) {
  const ScreenArea A = a.area();
  const ScreenArea B = a.parentArea();
  const int mx = cell.mx, my = cell.my;
  const int columns = a.columns(), count = static_cast<int16_t>(a.count());
  const int width = columns == 0 ? 0 : A.width / columns;
  const int parentColumns = a.parentColumns();
  const int parentWidth = parentColumns == 0 ? 0 : B.width / parentColumns;
  // Callers never lay out a list this way; no key rather than a division
  // by zero.
  if (width == 0 || (a.listOptions().pullDown && parentWidth == 0)) return;

  const int i = (mx - A.column) / width + Ref(a.top()) + columns * (my - A.row);
  const bool onItem = Inside(A, mx, my) && 0 <= i && i < count;
  bool parentHit = false;
  if (a.listOptions().pullDown && Inside(B, mx, my)) {
    const int j = (mx - B.column) / parentWidth + static_cast<int16_t>(a.parentTop()) + parentColumns * (my - B.row);
    parentHit = j != static_cast<int16_t>(a.parentCurrent());
  }
  const auto select = [&](uint16_t key) {
    SetRef(a.current(), static_cast<uint16_t>(i));
    SetRef(a.key(), key);
  };

  if (left.presses >= 1 && onItem && !a.listOptions().framed) select(keycode::kReturn);
  if (left.presses >= 1 && onItem && a.listOptions().framed && DoubleClick(left)) {
    select(keycode::kReturn);
    memory_.SetByte(a.doubleClick(), 1);
  }
  if (left.presses >= 1 && !onItem && cell.col == 0 && cell.row == 0) {
    SetRef(a.key(), keycode::kSpecial);
  }
  if (left.presses >= 1 && parentHit) SetRef(a.key(), keycode::kEscape);
  if (left.releases >= 1 && OnCloseBox(A, mx, my)) {
    SetRef(a.key(), keycode::kEscape);
  } else if (left.releases >= 1 && onItem) {
    select(keycode::kReturn);
  }

  if (left.presses != 0 || left.releases != 0 || !left.down) return;
  // Held down: follow the mouse over the items, repeat on the frame.
  const bool follows = onItem && i != Ref(a.current());
  if (follows) select(a.listOptions().framed ? keycode::kChanged : keycode::kReturn);
  if (!follows && A.column <= mx && mx < A.column + A.width) {
    if (my == A.row - 1 && Ref(a.current()) > 0) {
      SetRef(a.key(), keycode::kUp);
    } else if (my == A.row + A.height && Ref(a.current()) < count - 1) {
      SetRef(a.key(), keycode::kDown);
    }
  }
  if (!follows && mx == A.column + A.width) {
    if (my == A.row) {
      SetRef(a.key(), keycode::kUp);
    } else if (my == A.row + A.height - 1) {
      SetRef(a.key(), keycode::kDown);
    }
  }
  if (parentHit) SetRef(a.key(), keycode::kEscape);
}

void Handler::LineEditRules(const ServiceArgs& a, LeftButton& left, const Cell& cell) {
  const ScreenArea A = a.area();
  const int mx = cell.mx, my = cell.my;
  // Between the two end cells of the first row.
  const bool inField = A.column < mx && mx < A.column + A.width - 1 && my == A.row;

  if (left.presses >= 1 && inField && DoubleClick(left)) SetRef(a.key(), keycode::kReturn);
  if (left.releases >= 1 && OnCloseBox(A, mx, my)) SetRef(a.key(), keycode::kEscape);
  if (left.presses != 0 || left.releases != 0 || !left.down) return;
  if (inField) {
    SetRef(a.current(), static_cast<uint16_t>(mx - A.column - 1 + Ref(a.top())));
    SetRef(a.key(), keycode::kChanged);
  }
  if (my == A.row && mx == A.column) SetRef(a.key(), keycode::kLeft);
  if (my == A.row && mx == A.column + A.width - 1) SetRef(a.key(), keycode::kRight);
}

void Handler::PromptRowRules(const ServiceArgs& a, const LeftButton& left, const Cell& cell) {
  const ScreenArea A = a.area();
  const int mx = cell.mx, my = cell.my;
  if (left.presses >= 1 && cell.col == 0 && cell.row == 0) SetRef(a.key(), keycode::kSpecial);
  if (left.releases >= 1 && OnCloseBox(A, mx, my)) {
    SetRef(a.key(), keycode::kEscape);
    return;
  }
  if (left.releases >= 1 && A.column <= mx && mx < A.column + A.width && my == A.row) {
    SetRef(a.key(), keycode::Character(cursor_.CharUnderMouse(memory_, driver_.geometry())));
  }
}

void Handler::FreePointerRules(const ServiceArgs& a, LeftButton& left) {
  if (left.presses >= 1) {
    SetRef(a.key(), keycode::kReturn);
    if (DoubleClick(left)) memory_.SetByte(a.doubleClick(), 1);
    return;
  }
  if (left.releases != 0) return;
  // The host keeps the pointer; the mouse adds what moved in the last 9 ms.
  const int16_t x = Ref(a.pointerX()), y = Ref(a.pointerY());
  driver_.SetPosition(x, y);
  driver_.Wait(9);
  driver_.ReadState();
  const MouseState& s = driver_.state();
  if (s.mouseX != x || s.mouseY != y) {
    SetRef(a.pointerX(), s.mouseX);
    SetRef(a.pointerY(), s.mouseY);
    SetRef(a.key(), keycode::kChanged);
  }
}

}  // namespace mouse
