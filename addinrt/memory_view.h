#ifndef ADDINRT_MEMORY_VIEW_H_
#define ADDINRT_MEMORY_VIEW_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "pc98/far_ptr.h"
#include "pc98/memory.h"

namespace addinrt {

// A typed window on a block of host memory: fields by their offset in the
// block, never by a raw address. Table views derive from it and name their
// fields.
class MemoryView {
 public:
  MemoryView(pc98::Memory& memory, pc98::FarPtr base) : memory_(&memory), base_(base) {}

  pc98::Memory& memory() const { return *memory_; }
  pc98::FarPtr base() const { return base_; }
  pc98::FarPtr At(int offset) const { return base_ + offset; }

  uint8_t U8(int off) const { return memory_->Byte(At(off)); }
  void SetU8(int off, uint8_t v) const { memory_->SetByte(At(off), v); }
  uint16_t U16(int off) const { return memory_->Word(At(off)); }
  void SetU16(int off, uint16_t v) const { memory_->SetWord(At(off), v); }
  int16_t I16(int off) const { return static_cast<int16_t>(U16(off)); }
  void SetI16(int off, int16_t v) const { SetU16(off, static_cast<uint16_t>(v)); }
  int32_t I32(int off) const { return static_cast<int32_t>(memory_->Dword(At(off))); }
  void SetI32(int off, int32_t v) const { memory_->SetDword(At(off), static_cast<uint32_t>(v)); }
  double Real(int off) const { return memory_->Real(At(off)); }
  void SetReal(int off, double v) const { memory_->SetReal(At(off), v); }
  pc98::FarPtr Pointer(int off) const { return memory_->Pointer(At(off)); }
  void SetPointer(int off, pc98::FarPtr v) const { memory_->SetPointer(At(off), v); }
  // Length-prefixed text of at most `capacity` bytes at `off`.
  std::string Text(int off, int capacity) const { return memory_->String(At(off), capacity); }
  void AppendText(int off, int capacity, std::string& out) const {
    memory_->AppendString(At(off), static_cast<size_t>(capacity), out);
  }
  void SetText(int off, int capacity, std::string_view s) const { memory_->SetString(At(off), capacity, s); }
  void CopyFrom(const MemoryView& other, int size) const;

 private:
  pc98::Memory* memory_;
  pc98::FarPtr base_;
};

inline void MemoryView::CopyFrom(const MemoryView& other, int size) const {
  for (int i = 0; i < size; ++i) SetU8(i, other.U8(i));
}

}  // namespace addinrt

#endif  // ADDINRT_MEMORY_VIEW_H_
