#ifndef STATE_HOST_SEGMENT_H_
#define STATE_HOST_SEGMENT_H_

#include <cstdint>
#include <span>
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
#include "pc98/memory.h"

namespace state {

// The host's data segment: 64 KiB with every table at its fixed offset.
class HostSegment {
 public:
  static constexpr uint16_t kParagraphs = 0x1000;
  static constexpr uint32_t kBytes = 0x10000;

  HostSegment(pc98::Memory& memory, uint16_t seg) : memory_(memory), seg_(seg) {}

  uint16_t segment() const { return seg_; }
  pc98::Memory& memory() const { return memory_; }

  addinrt::MemoryView block(addinrt::HostPointer p) const {
    return addinrt::MemoryView(memory_, {seg_, addinrt::HostOffset(p)});
  }
  addinrt::HostInfoView hostInfo() const { return {memory_, At(addinrt::HostPointer::kHostInfo)}; }
  addinrt::KeyTableView keyTable() const { return {memory_, At(addinrt::HostPointer::kKeyTable)}; }
  addinrt::ColorTableView colorTable() const { return {memory_, At(addinrt::HostPointer::kColorTable)}; }
  addinrt::DataFileTableView dataFileTable() const { return {memory_, At(addinrt::HostPointer::kDataFileTable)}; }
  addinrt::FitResultView fitResult() const { return {memory_, At(addinrt::HostPointer::kFitResult)}; }
  addinrt::AxisTableView axisTable() const { return {memory_, At(addinrt::HostPointer::kAxisTable)}; }
  addinrt::LegendStringTableView legendStringTable() const {
    return {memory_, At(addinrt::HostPointer::kLegendStringTable)};
  }
  // The far procedure variable through which HostService is called.
  pc98::FarPtr serviceSlot() const;
  void set_serviceSlot(pc98::FarPtr entry) const;

  // A fresh host: everything zero, then the built-in tables.
  void FillDefaults() const;

  // What the host owns that depends on the run; a state saved by another
  // run holds pointers into a host that is gone.
  struct RunFields {
    bool hiRes = false;
    std::string workDirectory;  // Shift-JIS
    pc98::FarPtr serviceEntry;
    pc98::FarPtr exitProcedure;
  };
  void SetRunFields(const RunFields& run) const;

  void LoadImage(std::span<const uint8_t> image) const;  // kBytes
  std::vector<uint8_t> Image() const;

 private:
  pc98::FarPtr At(addinrt::HostPointer p) const { return {seg_, addinrt::HostOffset(p)}; }
  pc98::Memory& memory_;
  uint16_t seg_;
};

// The host's text mode word for its screen: 25 lines, or 31 in high
// resolution; the function-key line is hidden.
uint16_t HostTextMode(bool hiRes);

// The values the host starts with.
inline constexpr std::string_view kHostPrmTag = "PRM file";
inline constexpr std::string_view kHostDpmTag = "DPM file";
void FillDefaultColors(const addinrt::ColorTableView& table);

}  // namespace state

#endif  // STATE_HOST_SEGMENT_H_
