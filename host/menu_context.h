#ifndef HOST_MENU_CONTEXT_H_
#define HOST_MENU_CONTEXT_H_

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "addinrt/runtime.h"
#include "graph/fit_curve.h"
#include "graph/graph_display.h"
#include "state/host_segment.h"

namespace host {

// How a start of an add-in went: its exit code, or false when the host
// must end (the add-in could not start or stopped the machine).
struct AddInEnd {
  bool ok = false;
  int exitCode = 0;
  bool resident = false;
};
using StartAddIn = std::function<AddInEnd(const std::string& name)>;

// How a menu of the bar was left: closed, for its neighbour on the left
// or right, after it did its work, or with the host's life over.
enum class MenuEnd { kClosed, kLeft, kRight, kDone, kEndHost };

// What the host's menus work with: the host's own runtime (its windows,
// lists, line editor and prompts in the host's colours and keys), its
// tables, the chosen data file and the status line.
struct MenuContext {
  addinrt::Runtime& rt;
  pc98::Machine& machine;
  state::HostSegment segment;
  graph::GraphDisplay* graph = nullptr;
  StartAddIn start;
  int selected = 0;            // the chosen data file, 0 for entry 1
  std::string status;          // Shift-JIS
  std::vector<std::string> help;  // English, one line per item of the host's list open now
  bool drawNow = false;        // an add-in asked for the graph
  graph::FittedEntry lastFit;  // the Curve item's last fit, where the graph draws its curve

  int FileCount() const {
    return std::clamp<int>(segment.dataFileTable().count(), 0, addinrt::DataFileTableView::kMaxFiles);
  }
  // The chosen entry (1..count), or 0 when the table is empty.
  int ChosenEntry() const { return FileCount() == 0 ? 0 : std::clamp(selected, 0, FileCount() - 1) + 1; }
};

}  // namespace host

#endif  // HOST_MENU_CONTEXT_H_
