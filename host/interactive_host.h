#ifndef HOST_INTERACTIVE_HOST_H_
#define HOST_INTERACTIVE_HOST_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addinrt/runtime.h"
#include "graph/graph_display.h"
#include "host/help_board.h"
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
  // `psp` is the host's own process; the menus link to it and to
  // `segment`.
  InteractiveHost(pc98::Machine& machine, const state::HostSegment& segment, uint16_t psp,
                  StartAddIn start, graph::GraphDisplay* graph = nullptr, HelpBoard* help = nullptr);
  ~InteractiveHost();

  // Runs until "Quit" or the end of its input (true), or until an add-in
  // ended the host's life (false).
  bool Run();

  const InteractiveView& view() const { return view_; }

 private:
  enum class Next { kGoOn, kQuit, kEnd };

  // The handshake with the host's own two numbers, the KeyTable into the
  // key map: again after every add-in, which may have changed either.
  void Link();
  // The bar's wait: the key (0: nothing) and the bar item a handler chose.
  uint16_t Wait(int& current);
  Next Act(uint16_t key, int current);
  Next Open(int barItem);
  Next Item(int barItem, MenuEnd& end);
  Next ShowGraph(const std::string& who);
  bool ConfirmQuit();
  void Draw();
  std::string HelpLine();

  pc98::Machine& machine_;
  state::HostSegment segment_;
  uint16_t psp_;
  StartAddIn start_;
  graph::GraphDisplay* graph_;
  HelpBoard* help_;
  std::unique_ptr<addinrt::Runtime> rt_;
  std::optional<MenuContext> ctx_;
  std::string running_;  // the add-in that runs now
  int last_[kBarItems] = {};  // the item each pull-down opened on last
  InteractiveView view_;
};

}  // namespace host

#endif  // HOST_INTERACTIVE_HOST_H_
