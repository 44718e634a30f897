#include "pc98/memory.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace pc98 {

Memory::Memory() : bytes_(kSize, 0), written_(kSize >> kPageBits, 0) {}

uint64_t Memory::LoadWrapped(FarPtr p, size_t n) const {
  uint64_t v = 0;
  for (size_t i = 0; i < n; ++i) v |= uint64_t{Byte(p + static_cast<int>(i))} << (8 * i);
  return v;
}

void Memory::StoreWrapped(FarPtr p, uint64_t v, size_t n) {
  for (size_t i = 0; i < n; ++i) SetByte(p + static_cast<int>(i), static_cast<uint8_t>(v >> (8 * i)));
}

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
  std::string s;
  AppendString(p, capacity, s);
  return s;
}

void Memory::AppendString(FarPtr p, size_t capacity, std::string& out) const {
  size_t length = Byte(p);
  if (length > capacity) length = capacity;
  const FarPtr text = p + 1;
  if (text.off + length <= 0x10000) {
    out.append(reinterpret_cast<const char*>(bytes_.data() + text.Linear()), length);
  } else {
    const size_t from = out.size();
    out.resize(from + length);
    Read(text, out.data() + from, length);
  }
}

void Memory::SetString(FarPtr p, size_t capacity, std::string_view s) {
  size_t length = s.size();
  if (length > capacity) length = capacity;
  if (length > 255) length = 255;
  SetByte(p, static_cast<uint8_t>(length));
  Write(p + 1, s.data(), length);
}

}  // namespace pc98
