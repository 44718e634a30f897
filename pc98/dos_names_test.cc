#include "pc98/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace pc98 {
namespace {

std::string Numbered(const std::string& prefix, int i, const std::string& suffix) {
  std::string n = std::to_string(i);
  return prefix + std::string(5 - n.size(), '0') + n + suffix;
}

TEST(DosNamesTest, AliasesCountOnPerStemPastTakenNames) {
  // In byte order: "LONGAA~1.DAT" is 8.3 and keeps its name; the long names
  // of stem LONGAA take the numbers left, past ~9 with a shorter stem, where
  // they meet stem LONGAB's (LONGA~10 ...), and the one taken is passed over.
  std::vector<std::string> names = {"LONGA~12.DAT", "LONGAA~1.DAT", "longaa c.txt"};
  for (int i = 0; i < 11; ++i) names.push_back(Numbered("longaa ", i, ".dat"));
  for (int i = 0; i < 10; ++i) names.push_back(Numbered("longab ", i, ".dat"));
  std::sort(names.begin(), names.end());
  const std::vector<std::string> dos = DosNamesFor(names);

  std::vector<std::string> want = {"LONGAA~1.DAT", "LONGA~12.DAT"};
  for (int n = 2; n <= 9; ++n) want.push_back("LONGAA~" + std::to_string(n) + ".DAT");
  for (const char* n : {"LONGA~10.DAT", "LONGA~11.DAT", "LONGA~13.DAT"}) want.push_back(n);
  want.push_back("LONGAA~1.TXT");  // another extension, another series
  for (int n = 1; n <= 9; ++n) want.push_back("LONGAB~" + std::to_string(n) + ".DAT");
  want.push_back("LONGA~14.DAT");
  EXPECT_EQ(dos, want);
}

TEST(DosNamesTest, TenThousandNamesOfOneStem) {
  std::vector<std::string> names;
  for (int i = 0; i < 10000; ++i) names.push_back(Numbered("measurement ", i, ".dat"));
  const std::vector<std::string> dos = DosNamesFor(names);
  EXPECT_EQ(std::set<std::string>(dos.begin(), dos.end()).size(), names.size());
  const struct {
    int index;
    const char* dos;
  } cases[] = {
      {0, "MEASUR~1.DAT"},  {8, "MEASUR~9.DAT"},   {9, "MEASU~10.DAT"},   {98, "MEASU~99.DAT"},
      {99, "MEAS~100.DAT"}, {998, "MEAS~999.DAT"}, {999, "MEA~1000.DAT"}, {9999, "ME~10000.DAT"},
  };
  for (const auto& c : cases) EXPECT_EQ(dos[c.index], c.dos) << c.index;
}

}  // namespace
}  // namespace pc98
