#ifndef HOST_MENU_CONTEXT_H_
#define HOST_MENU_CONTEXT_H_

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "addinrt/runtime.h"
#include "graph/fit_curve.h"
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
// tables and the start of an add-in; and what they leave for the screen
// around them: the status line, the chosen data file, the help of the list
// open now and a request for the graph.
class MenuContext {
 public:
  MenuContext(addinrt::Runtime& rt, pc98::Machine& machine, const state::HostSegment& segment, StartAddIn start)
      : rt_(rt), machine_(machine), segment_(segment), start_(std::move(start)) {}

  addinrt::Runtime& rt() const { return rt_; }
  pc98::Machine& machine() const { return machine_; }
  const state::HostSegment& segment() const { return segment_; }
  // An add-in run under the host's screen.
  AddInEnd Start(const std::string& name) const { return start_(name); }

  // The status line, Shift-JIS; posted tells once that a message was set
  // since the last look (the screen keeps it in sight until the next key).
  const std::string& status() const { return status_; }
  void SetStatus(std::string sjis) {
    status_ = std::move(sjis);
    posted_ = true;
  }
  bool TakeStatusPosted() { return std::exchange(posted_, false); }

  // The chosen data file, 0 for entry 1.
  int selected() const { return selected_; }
  void Select(int index) { selected_ = index; }
  int FileCount() const {
    return std::clamp<int>(segment_.dataFileTable().count(), 0, addinrt::DataFileTableView::kMaxFiles);
  }
  // The chosen entry (1..count), or 0 when the table is empty.
  int ChosenEntry() const { return FileCount() == 0 ? 0 : std::clamp(selected_, 0, FileCount() - 1) + 1; }

  // English, one line per item of the host's list open now; none when no
  // such list is open.
  const std::vector<std::string>& help() const { return help_; }
  void SetHelp(std::vector<std::string> lines) { help_ = std::move(lines); }

  // An add-in asked for the graph to be drawn: told once.
  void AskForGraph() { graphAsked_ = true; }
  bool TakeGraphRequest() { return std::exchange(graphAsked_, false); }

  // The Curve item's last fit, where the graph draws its curve.
  const graph::FittedEntry& lastFit() const { return lastFit_; }
  void SetLastFit(const graph::FittedEntry& fit) { lastFit_ = fit; }

 private:
  addinrt::Runtime& rt_;
  pc98::Machine& machine_;
  state::HostSegment segment_;
  StartAddIn start_;
  std::string status_;
  bool posted_ = false;
  int selected_ = 0;
  std::vector<std::string> help_;
  bool graphAsked_ = false;
  graph::FittedEntry lastFit_;
};

}  // namespace host

#endif  // HOST_MENU_CONTEXT_H_
