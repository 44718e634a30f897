#ifndef ADDINRT_HOST_LINK_H_
#define ADDINRT_HOST_LINK_H_

#include <cstdint>
#include <string>
#include <vector>

#include "addinrt/axis_table.h"
#include "addinrt/color_table.h"
#include "addinrt/data_file_table.h"
#include "addinrt/fit_result.h"
#include "addinrt/host_area.h"
#include "addinrt/host_info.h"
#include "addinrt/key_table.h"
#include "addinrt/legend_string_table.h"
#include "addinrt/memory_view.h"
#include "addinrt/screen_area.h"
#include "addinrt/service_args.h"
#include "pc98/machine.h"

namespace addinrt {

// What a waiting routine tells HostService about the window it runs in.
struct ServiceWindow {
  ScreenArea area;
  ScreenArea parentArea;
  ListOptions listOptions{0, 0, 0, 0};
  uint16_t parentCurrent = 0;
  uint16_t parentTop = 0;
  uint16_t parentColumns = 0;
};

// The two words HostService may move while a routine waits: a list's first
// shown item and current item, or the line editor's first shown position
// and cursor (both from 1).
struct ServicePosition {
  int top = 0;
  int current = 0;
};

// The link to the host: the pointer table, typed views of the host's tables
// and the HostService procedure variable. The words HostService answers
// through and its argument block lie in the program's own memory, at the
// start of its image segment, so a resident handler writes where a real one
// would.
class HostLink {
 public:
  // Where the argument block lies in the program's image segment, so the
  // host can tell what a program waits in.
  static constexpr uint16_t kServiceArgsOffset = 0x0020;

  explicit HostLink(pc98::Machine& machine);
  ~HostLink();
  HostLink(const HostLink&) = delete;
  HostLink& operator=(const HostLink&) = delete;

  // Reads the two numbers, points the 18 pointers at the host segment,
  // checks the signature, hands textMode to the console and binds
  // HostService from HostServiceSlot. The screen geometry belongs to the
  // windows; Runtime::HostHandshake adopts it from hostInfo().
  bool Handshake(const std::vector<std::string>& args);
  bool linked() const { return linked_; }

  const HostArea& hostArea() const { return host_; }
  MemoryView hostBlock(HostPointer p) const { return MemoryView(memory(), host_[p]); }
  HostInfoView hostInfo() const { return HostInfoView(memory(), host_[HostPointer::kHostInfo]); }
  KeyTableView keyTable() const { return KeyTableView(memory(), host_[HostPointer::kKeyTable]); }
  ColorTableView colorTable() const { return ColorTableView(memory(), host_[HostPointer::kColorTable]); }
  DataFileTableView dataFileTable() const { return DataFileTableView(memory(), host_[HostPointer::kDataFileTable]); }
  FitResultView fitResult() const { return FitResultView(memory(), host_[HostPointer::kFitResult]); }
  AxisTableView axisTable() const { return AxisTableView(memory(), host_[HostPointer::kAxisTable]); }
  LegendStringTableView legendStringTable() const {
    return LegendStringTableView(memory(), host_[HostPointer::kLegendStringTable]);
  }

  // The HostService procedure variable: a far pointer, a do-nothing
  // procedure of the program's own until the handshake binds the host's.
  pc98::FarPtr hostService() const { return hostService_; }
  // A call about no window (cursor off and on): every reference at scratch.
  void CallHostService(uint16_t code);
  // The one-row prompt's call: its window, no position to move.
  void CallHostService(uint16_t code, const ServiceWindow& window);
  // The list's and the line editor's call: `position` is handed over and
  // read back.
  void CallHostService(uint16_t code, uint16_t columns, uint16_t count, const ServiceWindow& window,
                       ServicePosition& position);
  // What the last call answered through the key and double-click words.
  uint16_t answeredKey() const;
  uint8_t answeredDoubleClick() const;

 private:
  void Call(uint16_t code, uint16_t columns, uint16_t count, const ServiceWindow* window, ServicePosition* position);
  pc98::FarPtr Word(int index) const;
  pc98::Memory& memory() const { return machine_.memory(); }

  pc98::Machine& machine_;
  uint16_t imageSeg_;
  HostArea host_;
  bool linked_ = false;
  pc98::FarPtr hostService_;
};

}  // namespace addinrt

#endif  // ADDINRT_HOST_LINK_H_
