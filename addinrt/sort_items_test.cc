#include "addinrt/sort_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "addinrt/file_selector.h"
#include "addinrt/item_list.h"

namespace addinrt {
namespace {

TEST(CompareNames, ByteWisePrefixFirst) {
  struct Case {
    std::string a, b;
    int order;
  } cases[] = {
      {"A", "B", -1},       {"B", "A", 1},      {"A", "A", 0},
      {"", "", 0},          {"", "A", -1},      {"AB", "A", 1},
      {"..\\", ".\\", -1},  {".\\", "A\\", -1}, {"SUB\\", "SUBDIR\\", 1},
      {"\x82\xA0", "Z", 1},  // bytes compare unsigned
  };
  for (const Case& c : cases) EXPECT_EQ(CompareNames(c.a, c.b), c.order) << c.a << " " << c.b;
}

TEST(SortItems, SortsNameSlots) {
  std::mt19937 rng(3);
  for (int count : {0, 1, 2, 3, 17, 128}) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("N" + std::to_string(rng() % 100000));
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<std::string> shuffled = names;
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    ItemList items(kDirEntryWidth);
    for (const std::string& n : shuffled) items.Add(n);
    SortItems(items.data(), items.size(), kDirEntrySlot, CompareNameItems);
    std::vector<std::string> sorted;
    for (int i = 0; i < items.size(); ++i) sorted.push_back(items.Text(i));
    EXPECT_EQ(sorted, names) << count;
  }
}

TEST(SortItems, AnyElementSizeUpTo256) {
  // 256-byte records ordered by their first word, with payload carried.
  constexpr int kSize = kMaxSortElement;
  std::vector<uint8_t> records(kSize * 50);
  std::mt19937 rng(9);
  std::vector<int> keys(50);
  for (int i = 0; i < 50; ++i) {
    keys[i] = static_cast<int>(rng() % 60000);
    records[i * kSize] = static_cast<uint8_t>(keys[i] >> 8);
    records[i * kSize + 1] = static_cast<uint8_t>(keys[i]);
    records[i * kSize + kSize - 1] = records[i * kSize + 1];
  }
  SortItems(records.data(), 50, kSize, [](const uint8_t* a, const uint8_t* b) {
    const int x = a[0] << 8 | a[1], y = b[0] << 8 | b[1];
    return x < y ? -1 : (x > y ? 1 : 0);
  });
  std::sort(keys.begin(), keys.end());
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(records[i * kSize] << 8 | records[i * kSize + 1], keys[i]);
    EXPECT_EQ(records[i * kSize + kSize - 1], records[i * kSize + 1]);
  }
}

}  // namespace
}  // namespace addinrt
