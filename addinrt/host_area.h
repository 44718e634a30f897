#ifndef ADDINRT_HOST_AREA_H_
#define ADDINRT_HOST_AREA_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "pc98/far_ptr.h"

namespace addinrt {

// The 18 pointers into the host's data segment, in their fixed order. The
// offsets are fixed when an add-in is built; the handshake sets the segment.
enum class HostPointer : int {
  kKeyTable = 0,
  kHostInfo,
  kHostBlock2,
  kHostBlock3,
  kHostBlock4,
  kDataFileTable,
  kFitResult,
  kAxisTable,
  kHostTable8,
  kHostTable9,
  kHostTable10,
  kHostTable11,
  kHostTable12,
  kLegendStringTable,
  kHostTable14,
  kHostTable15,
  kColorTable,
  kHostServiceSlot,
};
constexpr int kHostPointerCount = 18;

struct HostPointerInfo {
  std::string_view name;
  uint16_t offset;
  uint16_t size;  // bytes the block takes (0 where no add-in fixes it)
};

constexpr std::array<HostPointerInfo, kHostPointerCount> kHostPointers{{
    {"keyTable", 0x2664, 12},
    {"hostInfo", 0x2ECE, 930},
    {"hostBlock2", 0x3370, 844},
    {"hostBlock3", 0x36BC, 0},
    {"hostBlock4", 0x3B68, 0},
    {"dataFileTable", 0x42E8, 14940},
    {"fitResult", 0x7D44, 2270},
    {"axisTable", 0x8622, 556},
    {"hostTable8", 0x884E, 464},
    {"hostTable9", 0x8A1E, 716},
    {"hostTable10", 0x8CEA, 464},
    {"hostTable11", 0x8EBA, 946},
    {"hostTable12", 0x926C, 1560},
    {"legendStringTable", 0x9884, 5502},
    {"hostTable14", 0xAE02, 358},
    {"hostTable15", 0xAF68, 1134},
    {"colorTable", 0xB3D6, 268},
    {"hostServiceSlot", 0xB634, 4},
}};

constexpr uint16_t HostOffset(HostPointer p) { return kHostPointers[static_cast<int>(p)].offset; }

// The pointer table an add-in holds: segment 0 until the handshake.
class HostArea {
 public:
  void SetSegment(uint16_t seg) { seg_ = seg; }
  uint16_t segment() const { return seg_; }
  pc98::FarPtr operator[](HostPointer p) const { return {seg_, HostOffset(p)}; }

 private:
  uint16_t seg_ = 0;
};

}  // namespace addinrt

#endif  // ADDINRT_HOST_AREA_H_
