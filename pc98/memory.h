#ifndef PC98_MEMORY_H_
#define PC98_MEMORY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc98/far_ptr.h"

namespace pc98 {

// The real-mode address space: 1 MiB plus the 64 KiB that FFFF:FFFF reaches,
// so every FarPtr is inside it. Multi-byte values are little-endian; a value
// or block that runs past offset FFFFh continues at offset 0 of the same
// segment.
class Memory {
 public:
  static constexpr uint32_t kSize = 0x110000;

  Memory();

  uint8_t Byte(FarPtr p) const;
  void SetByte(FarPtr p, uint8_t v);
  uint16_t Word(FarPtr p) const;
  void SetWord(FarPtr p, uint16_t v);
  uint32_t Dword(FarPtr p) const;
  void SetDword(FarPtr p, uint32_t v);
  double Real(FarPtr p) const;  // 8-byte IEEE
  void SetReal(FarPtr p, double v);
  FarPtr Pointer(FarPtr p) const;  // offset word, then segment word
  void SetPointer(FarPtr p, FarPtr v);

  void Read(FarPtr p, void* dst, size_t n) const;
  void Write(FarPtr p, const void* src, size_t n);
  void Fill(FarPtr p, size_t n, uint8_t v);

  // Length-prefixed text of at most `capacity` bytes (capacity + 1 bytes in
  // memory). A length byte above the capacity is read as the capacity.
  std::string String(FarPtr p, size_t capacity) const;
  // Stores s cut to `capacity` bytes (and to 255).
  void SetString(FarPtr p, size_t capacity, std::string_view s);

  const uint8_t* data() const { return bytes_.data(); }

  // A restore point: every byte as it is now. Restore puts them back,
  // copying only the pages written since the point was set or last
  // restored; without a point it changes nothing.
  void SetRestorePoint();
  void Restore();

 private:
  static constexpr uint32_t kPageBits = 12;
  // Little-endian values of N bytes (at most 8).
  template <size_t N>
  uint64_t Load(FarPtr p) const;
  template <size_t N>
  void Store(FarPtr p, uint64_t v);
  // Marks the pages of [linear, linear + n) as written.
  void Touch(uint32_t linear, size_t n) {
    for (uint32_t page = linear >> kPageBits, last = static_cast<uint32_t>((linear + n - 1) >> kPageBits);
         page <= last; ++page) {
      written_[page] = 1;
    }
  }

  std::vector<uint8_t> bytes_;
  std::vector<uint8_t> written_;  // one flag a page
  std::vector<uint8_t> point_;    // the bytes at the restore point
};

}  // namespace pc98

#endif  // PC98_MEMORY_H_
