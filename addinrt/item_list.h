#ifndef ADDINRT_ITEM_LIST_H_
#define ADDINRT_ITEM_LIST_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace addinrt {

// Items of one fixed width W: each W + 1 bytes, a length byte (bits 0-6 the
// text length, bit 7 the mark) and W bytes of text; item i at i * (W + 1).
class ItemList {
 public:
  explicit ItemList(int width, int count = 0) : width_(width), bytes_((width + 1) * count, 0) {}

  int width() const { return width_; }
  int size() const { return static_cast<int>(bytes_.size()) / (width_ + 1); }
  void Resize(int count) { bytes_.resize((width_ + 1) * count, 0); }

  // Stores text cut to W bytes, keeping the item's mark.
  void Set(int i, std::string_view text);
  void Add(std::string_view text) {
    Resize(size() + 1);
    Set(size() - 1, text);
  }
  std::string Text(int i) const;  // without the mark
  bool Marked(int i) const { return (bytes_[Index(i)] & 0x80) != 0; }
  void Mark(int i) { bytes_[Index(i)] |= 0x80; }    // MarkItem
  void Unmark(int i) { bytes_[Index(i)] &= 0x7F; }  // UnmarkItem
  uint8_t* data() { return bytes_.data(); }
  const uint8_t* data() const { return bytes_.data(); }

 private:
  size_t Index(int i) const { return static_cast<size_t>(i) * (width_ + 1); }
  int width_;
  std::vector<uint8_t> bytes_;
};

inline void ItemList::Set(int i, std::string_view text) {
  size_t at = Index(i);
  size_t n = text.size() < static_cast<size_t>(width_) ? text.size() : width_;
  if (n > 127) n = 127;
  bytes_[at] = static_cast<uint8_t>((bytes_[at] & 0x80) | n);
  for (int k = 0; k < width_; ++k) bytes_[at + 1 + k] = k < static_cast<int>(n) ? text[k] : ' ';
}

inline std::string ItemList::Text(int i) const {
  size_t at = Index(i);
  size_t n = bytes_[at] & 0x7F;
  if (n > static_cast<size_t>(width_)) n = width_;
  return std::string(reinterpret_cast<const char*>(&bytes_[at + 1]), n);
}

}  // namespace addinrt

#endif  // ADDINRT_ITEM_LIST_H_
