#include "addinrt/sort_items.h"

#include <algorithm>
#include <cstring>

namespace addinrt {

namespace {

void SortRange(uint8_t* base, int lo, int hi, int size, ItemCompare compare) {
  auto at = [&](int k) { return base + static_cast<size_t>(k) * size; };
  uint8_t pivot[kMaxSortElement];
  uint8_t swap[kMaxSortElement];
  int i = lo, j = hi;
  std::memcpy(pivot, at((lo + hi) / 2), size);
  do {
    while (i < hi && compare(at(i), pivot) < 0) ++i;
    while (j > lo && compare(pivot, at(j)) < 0) --j;
    if (i <= j) {
      std::memcpy(swap, at(i), size);
      std::memcpy(at(i), at(j), size);
      std::memcpy(at(j), swap, size);
      ++i;
      --j;
    }
  } while (i <= j);
  if (lo < j) SortRange(base, lo, j, size, compare);
  if (i < hi) SortRange(base, i, hi, size, compare);
}

}  // namespace

int CompareNames(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const uint8_t x = static_cast<uint8_t>(a[i]), y = static_cast<uint8_t>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int CompareNameItems(const uint8_t* a, const uint8_t* b) {
  return CompareNames(std::string_view(reinterpret_cast<const char*>(a + 1), a[0]),
                      std::string_view(reinterpret_cast<const char*>(b + 1), b[0]));
}

void SortItems(uint8_t* base, int count, int size, ItemCompare compare) {
  if (count > 1 && size > 0 && size <= kMaxSortElement) SortRange(base, 0, count - 1, size, compare);
}

}  // namespace addinrt
