#ifndef PC98_FAR_PTR_H_
#define PC98_FAR_PTR_H_

#include <cstdint>
#include <string>

namespace pc98 {

// A real-mode address. Arithmetic on the offset wraps inside the segment,
// as it does on the CPU.
struct FarPtr {
  uint16_t seg = 0;
  uint16_t off = 0;

  constexpr uint32_t Linear() const { return (uint32_t{seg} << 4) + off; }
  constexpr FarPtr operator+(int delta) const { return {seg, static_cast<uint16_t>(off + delta)}; }
  constexpr bool IsNull() const { return seg == 0 && off == 0; }
  // The dword as it lies in memory: offset in the low word, segment high.
  constexpr uint32_t Packed() const { return (uint32_t{seg} << 16) | off; }
  static constexpr FarPtr FromPacked(uint32_t v) { return {static_cast<uint16_t>(v >> 16), static_cast<uint16_t>(v)}; }
  friend constexpr bool operator==(FarPtr, FarPtr) = default;

  // "SSSS:OOOO" in upper-case hex.
  std::string ToString() const;
};

}  // namespace pc98

#endif  // PC98_FAR_PTR_H_
