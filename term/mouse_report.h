#ifndef TERM_MOUSE_REPORT_H_
#define TERM_MOUSE_REPORT_H_

#include <cstddef>
#include <string_view>

#include "pc98/mouse_driver.h"
#include "pc98/text_screen.h"

namespace term {

// One mouse report of the terminal, in terminal cells from 1.
struct MouseReport {
  enum class Action { kPress, kRelease, kMotion, kWheel };
  enum Button { kLeft = 0, kMiddle = 1, kRight = 2, kNone = 3 };
  Action action = Action::kMotion;
  int button = kNone;  // kNone: a release that does not say which (X10), or motion with no button
  int column = 1;
  int row = 1;
  friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

// What ParseMouseReport found at the start of the input.
struct MouseParse {
  enum class Status { kNotMouse, kIncomplete, kReport, kJunk };
  Status status = Status::kNotMouse;
  size_t length = 0;  // bytes taken (kReport, kJunk)
  MouseReport report;
};

// Reads one report at the start of `in`: SGR ("ESC [ < b ; x ; y M|m",
// mode 1006), urxvt ("ESC [ b ; x ; y M", mode 1015) or the X10 form
// ("ESC [ M" and three bytes offset by 32). kIncomplete: `in` ends inside
// what may still become a report. kJunk: a report form that makes no sense
// (a zero coordinate, a number too long); its bytes are dropped.
MouseParse ParseMouseReport(std::string_view in);

// Drives the machine's mouse: the pointer to the centre of the text cell
// (reports outside the text screen go to its nearest cell), buttons down
// and up. A release that names no button releases every button held. The
// middle button and the wheel are not PC-98 buttons.
void ApplyMouseReport(const MouseReport& report, const pc98::ScreenGeometry& geometry, pc98::MouseDriver& mouse);

}  // namespace term

#endif  // TERM_MOUSE_REPORT_H_
