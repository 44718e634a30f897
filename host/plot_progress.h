#ifndef HOST_PLOT_PROGRESS_H_
#define HOST_PLOT_PROGRESS_H_

#include <functional>
#include <string>

#include "addinrt/key_table.h"
#include "graph/progress.h"
#include "pc98/machine.h"

namespace host {

// The status line while a long read of the graph runs: "LABEL [#####....]
// 42%  Esc stops" (Shift-JIS), `width` bytes at most.
std::string ProgressStatusText(const std::string& label, double fraction, int width);

// A long read's progress in the interactive host's status line. Each
// report shows the bar, lets the terminal paint it and take what was
// typed, and answers false once the close-window key of the host's key
// table (ESC) is among the keys, or once the machine's input source has
// an interrupt (Ctrl+C), which it takes for the host to answer; other
// keys are dropped, as a drawing screen ignores them.
class StatusLineProgress : public graph::Progress {
 public:
  using Show = std::function<void(const std::string& status)>;  // Shift-JIS
  StatusLineProgress(pc98::Machine& machine, const addinrt::KeyCodes& keys, std::string label, Show show, int width);

  bool Report(double fraction) override;
  void Finish() override;
  bool stopped() const { return stopped_; }
  // Stopped by the interrupt.
  bool interrupted() const { return interrupted_; }

 private:
  pc98::Machine& machine_;
  addinrt::KeyCodes keys_;
  std::string label_;
  Show show_;
  int width_;
  bool stopped_ = false;
  bool interrupted_ = false;
};

}  // namespace host

#endif  // HOST_PLOT_PROGRESS_H_
