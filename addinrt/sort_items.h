#ifndef ADDINRT_SORT_ITEMS_H_
#define ADDINRT_SORT_ITEMS_H_

#include <cstdint>
#include <string_view>

namespace addinrt {

// Byte-wise order of two texts, a proper prefix first: -1, 0 or 1.
int CompareNames(std::string_view a, std::string_view b);

// Compares two elements of the array SortItems sorts.
using ItemCompare = int (*)(const uint8_t* a, const uint8_t* b);

// CompareNames on elements that start with a length-prefixed text (the
// directory entries of the file selector).
int CompareNameItems(const uint8_t* a, const uint8_t* b);

constexpr int kMaxSortElement = 256;

// Quicksort of elements 0 .. count - 1 of `size` bytes (at most 256) at
// `base`. Not stable.
void SortItems(uint8_t* base, int count, int size, ItemCompare compare);

}  // namespace addinrt

#endif  // ADDINRT_SORT_ITEMS_H_
