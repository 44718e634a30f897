#include "pc98/memory.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace pc98 {

Memory::Memory() : bytes_(kSize, 0), written_(kSize >> kPageBits, 0) {}

uint8_t Memory::Byte(FarPtr p) const { return bytes_[p.Linear()]; }

void Memory::SetByte(FarPtr p, uint8_t v) {
  const uint32_t at = p.Linear();
  bytes_[at] = v;
  written_[at >> kPageBits] = 1;
}

// A value of N bytes at p: one copy when it lies inside the segment (on a
// little-endian host, the value's own bytes), else byte by byte as the
// offset wraps.
template <size_t N>
uint64_t Memory::Load(FarPtr p) const {
  uint64_t v = 0;
  if (std::endian::native == std::endian::little && p.off <= 0x10000 - N) {
    std::memcpy(&v, &bytes_[p.Linear()], N);
    return v;
  }
  for (size_t i = 0; i < N; ++i) v |= uint64_t{Byte(p + static_cast<int>(i))} << (8 * i);
  return v;
}

template <size_t N>
void Memory::Store(FarPtr p, uint64_t v) {
  if (std::endian::native == std::endian::little && p.off <= 0x10000 - N) {
    const uint32_t at = p.Linear();
    std::memcpy(&bytes_[at], &v, N);
    written_[at >> kPageBits] = 1;
    written_[(at + N - 1) >> kPageBits] = 1;
    return;
  }
  for (size_t i = 0; i < N; ++i) SetByte(p + static_cast<int>(i), static_cast<uint8_t>(v >> (8 * i)));
}

uint16_t Memory::Word(FarPtr p) const { return static_cast<uint16_t>(Load<2>(p)); }

void Memory::SetWord(FarPtr p, uint16_t v) { Store<2>(p, v); }

uint32_t Memory::Dword(FarPtr p) const { return static_cast<uint32_t>(Load<4>(p)); }

void Memory::SetDword(FarPtr p, uint32_t v) { Store<4>(p, v); }

double Memory::Real(FarPtr p) const { return std::bit_cast<double>(Load<8>(p)); }

void Memory::SetReal(FarPtr p, double v) { Store<8>(p, std::bit_cast<uint64_t>(v)); }

FarPtr Memory::Pointer(FarPtr p) const { return FarPtr::FromPacked(Dword(p)); }

void Memory::SetPointer(FarPtr p, FarPtr v) { SetDword(p, v.Packed()); }

// Blocks are copied in runs that end at the segment's last byte, so a block
// that crosses FFFFh continues at offset 0 of the same segment.
void Memory::Read(FarPtr p, void* dst, size_t n) const {
  auto* out = static_cast<uint8_t*>(dst);
  while (n > 0) {
    size_t run = std::min<size_t>(n, 0x10000 - p.off);
    std::memcpy(out, &bytes_[p.Linear()], run);
    out += run;
    n -= run;
    p = p + static_cast<int>(run);
  }
}

void Memory::Write(FarPtr p, const void* src, size_t n) {
  const auto* in = static_cast<const uint8_t*>(src);
  while (n > 0) {
    size_t run = std::min<size_t>(n, 0x10000 - p.off);
    Touch(p.Linear(), run);
    std::memcpy(&bytes_[p.Linear()], in, run);
    in += run;
    n -= run;
    p = p + static_cast<int>(run);
  }
}

void Memory::Fill(FarPtr p, size_t n, uint8_t v) {
  while (n > 0) {
    size_t run = std::min<size_t>(n, 0x10000 - p.off);
    Touch(p.Linear(), run);
    std::memset(&bytes_[p.Linear()], v, run);
    n -= run;
    p = p + static_cast<int>(run);
  }
}

void Memory::SetRestorePoint() {
  point_ = bytes_;
  std::fill(written_.begin(), written_.end(), 0);
}

void Memory::Restore() {
  if (point_.empty()) return;
  constexpr size_t kPage = size_t{1} << kPageBits;
  for (size_t page = 0; page < written_.size(); ++page) {
    if (!written_[page]) continue;
    std::memcpy(&bytes_[page * kPage], &point_[page * kPage], kPage);
    written_[page] = 0;
  }
}

std::string Memory::String(FarPtr p, size_t capacity) const {
  size_t length = std::min<size_t>({Byte(p), capacity, 255});
  std::string s(length, '\0');
  Read(p + 1, s.data(), length);
  return s;
}

void Memory::SetString(FarPtr p, size_t capacity, std::string_view s) {
  size_t length = std::min<size_t>({s.size(), capacity, 255});
  SetByte(p, static_cast<uint8_t>(length));
  Write(p + 1, s.data(), length);
}

}  // namespace pc98
