#ifndef PC98_MEMORY_H_
#define PC98_MEMORY_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

  // Inline: the screen and the host's tables are read and written a cell
  // and a field at a time.
  uint8_t Byte(FarPtr p) const { return bytes_[p.Linear()]; }
  void SetByte(FarPtr p, uint8_t v) {
    const uint32_t at = p.Linear();
    bytes_[at] = v;
    written_[at >> kPageBits] = 1;
  }
  uint16_t Word(FarPtr p) const { return static_cast<uint16_t>(Load<2>(p)); }
  void SetWord(FarPtr p, uint16_t v) { Store<2>(p, v); }
  uint32_t Dword(FarPtr p) const { return static_cast<uint32_t>(Load<4>(p)); }
  void SetDword(FarPtr p, uint32_t v) { Store<4>(p, v); }
  double Real(FarPtr p) const { return std::bit_cast<double>(Load<8>(p)); }  // 8-byte IEEE
  void SetReal(FarPtr p, double v) { Store<8>(p, std::bit_cast<uint64_t>(v)); }
  FarPtr Pointer(FarPtr p) const { return FarPtr::FromPacked(Dword(p)); }  // offset word, then segment word
  void SetPointer(FarPtr p, FarPtr v) { SetDword(p, v.Packed()); }

  void Read(FarPtr p, void* dst, size_t n) const;
  void Write(FarPtr p, const void* src, size_t n);
  void Fill(FarPtr p, size_t n, uint8_t v);

  // Length-prefixed text of at most `capacity` bytes (capacity + 1 bytes in
  // memory). A length byte above the capacity is read as the capacity.
  std::string String(FarPtr p, size_t capacity) const;
  // The same text put at the end of `out`, which keeps its room for the
  // next: a writer or a comparison of many fields makes no string a field.
  void AppendString(FarPtr p, size_t capacity, std::string& out) const;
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
  // Little-endian values of N bytes (at most 8): one copy when they lie
  // inside the segment (on a little-endian host, the value's own bytes),
  // else byte by byte as the offset wraps.
  template <size_t N>
  uint64_t Load(FarPtr p) const {
    uint64_t v = 0;
    if (std::endian::native == std::endian::little && p.off <= 0x10000 - N) {
      std::memcpy(&v, &bytes_[p.Linear()], N);
      return v;
    }
    return LoadWrapped(p, N);
  }
  template <size_t N>
  void Store(FarPtr p, uint64_t v) {
    if (std::endian::native == std::endian::little && p.off <= 0x10000 - N) {
      const uint32_t at = p.Linear();
      std::memcpy(&bytes_[at], &v, N);
      written_[at >> kPageBits] = 1;
      written_[(at + N - 1) >> kPageBits] = 1;
      return;
    }
    StoreWrapped(p, v, N);
  }
  uint64_t LoadWrapped(FarPtr p, size_t n) const;
  void StoreWrapped(FarPtr p, uint64_t v, size_t n);
  // Marks the pages of [linear, linear + n) as written.
  void Touch(uint32_t linear, size_t n) {
    for (uint32_t page = linear >> kPageBits, last = static_cast<uint32_t>((linear + n - 1) >> kPageBits); page <= last;
         ++page) {
      written_[page] = 1;
    }
  }

  std::vector<uint8_t> bytes_;
  std::vector<uint8_t> written_;  // one flag a page
  std::vector<uint8_t> point_;    // the bytes at the restore point
};

}  // namespace pc98

#endif  // PC98_MEMORY_H_
