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
// that crosses FFFFh continues at offset 0 of the same segment. (Plain
// numbers and no std::min: under the sanitizers those would be objects in
// memory to guard at each call.)
void Memory::Read(FarPtr p, void* dst, size_t n) const {
  const uint32_t segment = uint32_t{p.seg} << 4;
  uint32_t off = p.off;
  auto* out = static_cast<uint8_t*>(dst);
  while (n > 0) {
    const size_t room = 0x10000 - off;
    const size_t run = n < room ? n : room;
    std::memcpy(out, bytes_.data() + segment + off, run);
    out += run;
    n -= run;
    off = static_cast<uint32_t>((off + run) & 0xFFFF);
  }
}

void Memory::Write(FarPtr p, const void* src, size_t n) {
  const uint32_t segment = uint32_t{p.seg} << 4;
  uint32_t off = p.off;
  const auto* in = static_cast<const uint8_t*>(src);
  while (n > 0) {
    const size_t room = 0x10000 - off;
    const size_t run = n < room ? n : room;
    Touch(segment + off, run);
    std::memcpy(bytes_.data() + segment + off, in, run);
    in += run;
    n -= run;
    off = static_cast<uint32_t>((off + run) & 0xFFFF);
  }
}

void Memory::Fill(FarPtr p, size_t n, uint8_t v) {
  const uint32_t segment = uint32_t{p.seg} << 4;
  uint32_t off = p.off;
  while (n > 0) {
    const size_t room = 0x10000 - off;
    const size_t run = n < room ? n : room;
    Touch(segment + off, run);
    std::memset(bytes_.data() + segment + off, v, run);
    n -= run;
    off = static_cast<uint32_t>((off + run) & 0xFFFF);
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
  size_t length = Byte(p);
  if (length > capacity) length = capacity;
  std::string s;
  const FarPtr text = p + 1;
  if (text.off + length <= 0x10000) {
    s.assign(reinterpret_cast<const char*>(bytes_.data() + text.Linear()), length);
  } else {
    s.resize(length);
    Read(text, s.data(), length);
  }
  return s;
}

void Memory::SetString(FarPtr p, size_t capacity, std::string_view s) {
  size_t length = s.size();
  if (length > capacity) length = capacity;
  if (length > 255) length = 255;
  SetByte(p, static_cast<uint8_t>(length));
  Write(p + 1, s.data(), length);
}

}  // namespace pc98
