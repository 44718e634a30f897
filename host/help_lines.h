#ifndef HOST_HELP_LINES_H_
#define HOST_HELP_LINES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addinrt/screen_area.h"
#include "pc98/machine.h"

namespace host {

// What the running program waits in, as its last HostService call left it
// in the argument block of its image: the service code (0 a list, 1 the
// line editor, 2 a prompt), the list's columns and count, its current
// item, the window it waits in (its inner area; `framed` when a frame
// goes round it, `pullDown` when it is a pull-down) and the inner area of
// the one below. The block is there whoever answers the call, MOUSE too.
struct WaitSnapshot {
  uint16_t code = 0xFFFF;
  int columns = 0, count = 0, current = 0;
  addinrt::ScreenArea area{0, 0, 0, 0};
  bool framed = false;
  bool pullDown = false;
  addinrt::ScreenArea parentArea{0, 0, 0, 0};
  // A list, the line editor or a prompt.
  bool waits() const { return code <= 2; }
  // A pull-down list (the option is a window's, left over in others).
  bool inPullDown() const { return code == 0 && pullDown; }
};
WaitSnapshot ReadWait(pc98::Machine& machine);

// English for the item under the cursor of an add-in whose dialogs speak
// Japanese (FFT, CALC, FITLEGEND), or for what any program waits in.
std::string AddInHelp(std::string_view addIn, const WaitSnapshot& wait);

// What a program waits in, in words and with the text on screen there,
// for a message such as "input script exhausted while CALC waits for
// input in its menu, on "◎設定終了" (Done)": `in a list, on "ITEM"`,
// `in the line editor "TITLE", holding "TEXT"`, `at "QUESTION"`; "" when
// it waits in nothing known.
std::string WaitingIn(pc98::Machine& machine, std::string_view addIn);

// The line for a list of the host's own whose items are explained by
// `items`; the general line when the wait is another list.
std::string ListHelp(const std::vector<std::string>& items, const WaitSnapshot& wait);

}  // namespace host

#endif  // HOST_HELP_LINES_H_
