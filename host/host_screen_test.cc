#include "host/host_screen.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(HostScreenTest, FitTextNeverSplitsADoubleByteCharacter) {
  struct Case {
    std::string in;
    int width;
    std::string out;
  } cases[] = {
      {"abc", 5, "abc  "},
      {"abcdef", 3, "abc"},
      {"a\x82\xA0"
       "b",
       2, "a "},  // the pair does not fit: a blank instead
      {"a\x82\xA0"
       "b",
       3, "a\x82\xA0"},
      {"a\x07\x1B"
       "b",
       4, "a  b"},           // control bytes never reach the screen
      {"\x82", 2, "\x82 "},  // a lone lead byte at the end stays one cell
  };
  for (const Case& c : cases) EXPECT_EQ(FitText(c.in, c.width), c.out) << c.in;
}

TEST(HostScreenTest, DataFileLinesListThePlottedFiles) {
  pc98::Memory m;
  state::HostSegment s(m, 0x1000);
  s.FillDefaults();
  addinrt::DataFileTableView t = s.dataFileTable();
  t.entry(1).set_path("A:\\$FFT$.DAT");
  t.entry(1).set_xColumn(0);
  t.entry(1).set_yColumn(12);
  t.entry(1).set_legend("re");
  t.entry(12).set_path("B:\\X");
  t.set_count(12);
  std::vector<std::string> lines = DataFileLines(t, 78);
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], FitText(" 1 " + FitText("A:\\$FFT$.DAT", 40) + " X:0   Y:12  re", 78));
  EXPECT_EQ(lines[11].substr(0, 7), "12 B:\\X");
  // A count out of range shows at most the 20 entries there are.
  t.set_count(300);
  EXPECT_EQ(DataFileLines(t, 78).size(), 20u);
  t.set_count(-1);
  EXPECT_TRUE(DataFileLines(t, 78).empty());
}

}  // namespace
}  // namespace host
