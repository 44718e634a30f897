#ifndef HOST_INTERACTIVE_HOST_H_
#define HOST_INTERACTIVE_HOST_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addinrt/runtime.h"
#include "graph/graph_display.h"
#include "host/front_end.h"
#include "host/help_board.h"
#include "host/host_numbers.h"
#include "host/interactive_screen.h"
#include "host/menu_context.h"
#include "pc98/machine.h"
#include "state/host_segment.h"

namespace host {

// The host's own dialog when a person uses it: the menu bar over the
// data-file window, and under the bar File, Data, Plot, Curve, Axis,
// Legend, Run and Quit. The host links a runtime of its own to its own
// segments, as an add-in does, so its pull-downs, dialogs, line editor and
// prompts are the add-ins' own, in the host's ColorTable and KeyTable, and
// every wait goes through HostService (a resident MOUSE answers it).
class InteractiveHost {
 public:
  // `self` is the host's own process and data segment, which the menus
  // link to; of the front end it takes the graph display and the help
  // board, where there are any.
  InteractiveHost(pc98::Machine& machine, HostNumbers self, StartAddIn start, const FrontEnd& frontEnd);
  ~InteractiveHost();

  // Runs until "Quit" or the end of its input (true), or until an add-in
  // ended the host's life (false).
  //
  // Ctrl+C at the terminal (the input's interrupt) asks "Quit Kurvex?" as
  // Quit does: over the host's own menus where they wait, which go on after
  // N; inside an add-in, which it stops first (as DOS stops a program on
  // Ctrl+C). Ctrl+C at that question ends the host at once: abandoned().
  bool Run();

  const InteractiveView& view() const { return view_; }
  // The host ended by Ctrl+C at the quit question: its work is not to be
  // kept.
  bool abandoned() const { return abandoned_; }

 private:
  enum class Next { kGoOn, kQuit, kEnd };
  // Unwinds the host's menus from the wait where Ctrl+C was answered.
  struct Interrupted {
    bool quit;  // Y to the question; else Ctrl+C at it
  };
  class InterruptWatch;

  // The handshake with the host's own two numbers, the KeyTable into the
  // key map: again after every add-in, which may have changed either.
  void Link();
  bool RunScreen();
  // The bar's wait: the key (0: nothing) and the bar item a handler chose.
  uint16_t Wait(int& current);
  Next Act(uint16_t key, int current);
  Next Open(int barItem);
  Next Item(int barItem, MenuEnd& end);
  Next ShowGraph(const std::string& who);
  bool ConfirmQuit();
  // Ctrl+C, taken at a wait.
  void OnInterrupt();
  // The status line and the question after an add-in stopped by Ctrl+C;
  // true for Y.
  bool AfterStop();
  void Draw();
  std::string HelpLine();
  std::string WholeStatus();

  pc98::Machine& machine_;
  state::HostSegment segment_;
  uint16_t psp_;
  StartAddIn start_;
  graph::GraphDisplay* graph_;
  HelpBoard* help_;
  std::unique_ptr<addinrt::Runtime> rt_;
  std::optional<MenuContext> ctx_;
  std::string running_;  // the add-in that runs now
  std::string stopped_;  // the add-in Ctrl+C stopped, until the question
  bool asking_ = false;  // the quit question is open
  bool abandoned_ = false;
  int last_[kBarItems] = {};  // the item each pull-down opened on last
  InteractiveView view_;
};

}  // namespace host

#endif  // HOST_INTERACTIVE_HOST_H_
