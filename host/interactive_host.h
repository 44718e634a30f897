#ifndef HOST_INTERACTIVE_HOST_H_
#define HOST_INTERACTIVE_HOST_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "addinrt/screen_area.h"
#include "graph/graph_display.h"
#include "state/host_segment.h"
#include "host/interactive_screen.h"
#include "pc98/machine.h"

namespace host {

// How a start of an add-in went: its exit code, or false when the host
// must end (the add-in could not start or stopped the machine).
struct AddInEnd {
  bool ok = false;
  int exitCode = 0;
  bool resident = false;
};
using StartAddIn = std::function<AddInEnd(const std::string& name)>;

// The host's own dialog when a person uses it: the menu bar, the data-file
// window, the "Add-in" menu, "Plot" (the graph on `graph`), "Fit" (a model
// for the chosen data file, into FitResult) and "Quit". It waits for keys as every list of
// the host does, through HostService (so a resident mouse handler answers
// it) and the keyboard, and compares keys with the host's KeyTable.
class InteractiveHost {
 public:
  // `image` is the host's own image segment, where the argument block of
  // its HostService calls and the words they answer through lie.
  InteractiveHost(pc98::Machine& machine, const state::HostSegment& segment, uint16_t image,
                  StartAddIn start, graph::GraphDisplay* graph = nullptr);

  // Runs until "Quit" or the end of its input (true), or until an add-in
  // ended the host's life (false).
  bool Run();

  const InteractiveView& view() const { return view_; }

 private:
  struct ListCall {
    uint16_t columns = 1, count = 0;
    int current = 0;
    addinrt::ScreenArea area, parentArea;
    addinrt::ListOptions options{0, 0, 0, 0};
    uint16_t parentCurrent = 0, parentColumns = 0;
  };
  enum class Next { kGoOn, kQuit, kEnd };

  // One turn of the waiting loop; answers the KeyCode (0: nothing) and
  // leaves in `call.current` what the service made of it.
  uint16_t Wait(ListCall& call);
  void Service(uint16_t code, ListCall* call);
  void CursorOff() { Service(10, nullptr); }
  void CursorOn() { Service(11, nullptr); }
  ListCall CallFor() const;
  Next Act(uint16_t key, int current);
  Next ActOnBar();
  Next StartChosen();
  Next ShowGraph();
  Next OpenFitMenu();
  Next FitChosen();
  void OpenPullDown(int barItem);
  const std::vector<AddInChoice>& Menu() const {
    return view_.pullMenu == kBarFit ? fitModels_ : choices_;
  }
  bool FirstLetter(uint8_t ch);
  void Draw();
  int FileCount() const;

  pc98::Machine& machine_;
  state::HostSegment segment_;
  uint16_t image_;
  StartAddIn start_;
  graph::GraphDisplay* graph_;
  std::vector<AddInChoice> choices_;  // the add-ins
  std::vector<AddInChoice> fitModels_;
  InteractiveView view_;
};

}  // namespace host

#endif  // HOST_INTERACTIVE_HOST_H_
