// The format's small pure parts: the header lines, the carried names, the end marker.
#include <gtest/gtest.h>

#include <string>

#include "param_format/embedded_name.h"
#include "param_format/end_marker.h"
#include "param_format/header_line.h"

namespace param_format {
namespace {

TEST(MatchVersion5x, KnowsTheSixFormsExactly) {
  const std::string sig = " Kurvex ";
  const struct {
    std::string line;
    int code;
  } cases[] = {
      {sig + " ver 5.1  PRM file", kPrm51},
      {sig + " ver 5.2  PRM file", kPrm52},
      {sig + "ver. 5.3  PRM file", kPrm53},
      {sig + " ver 5.1  DPM file", kDpm51},
      {sig + " ver 5.2  DPM file", kDpm52},
      {sig + "ver. 5.3  DPM file", kDpm53},
      {sig + " ver 5.3  PRM file", kUnknownVersion},  // 5.3 has no blank before "ver."
      {sig + "ver. 5.3  PRM file ", kUnknownVersion},
      {sig + " ver 5.0  PRM file", kUnknownVersion},
      {"", kUnknownVersion},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchVersion5x(c.line, sig, "PRM file", "DPM file"), c.code) << c.line;
  }
  EXPECT_TRUE(IsVersion50Header(" Kurvex  ver 5.0  PRM file"));
  EXPECT_FALSE(IsVersion50Header(" Kurvex  ver 5.0  PRM file "));
}

TEST(IsPlainFileName, RefusesWhatLeavesTheDirectory) {
  for (const char* ok : {"SINE.DAT", "A", "$FFT$.DAT", ".X"}) EXPECT_TRUE(IsPlainFileName(ok)) << ok;
  for (const char* bad :
       {"C:SINE.DAT", "..\\X.DAT", "SUB\\X.DAT", "/X", "..", "A..B", "\\AUTOEXEC.BAT", "\x83\x5c.DAT"}) {
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
  }
}

std::string Strip(std::string_view in, bool* found = nullptr, int* held = nullptr) {
  EndMarker m;
  std::string out;
  bool done = false;
  for (char c : in) {
    if (m.Feed(c, [&](std::string_view b) { out.append(b); })) {
      done = true;
      break;
    }
  }
  if (found) *found = done;
  if (held) *held = m.held();
  return out;
}

TEST(EndMarker, StopsAtTheFirstFullMarker) {
  bool found = false;
  EXPECT_EQ(Strip("1 2\r\n3 4\r\n\r\n[EOF]\r\nrest", &found), "1 2\r\n3 4\r\n");
  EXPECT_TRUE(found);
  EXPECT_EQ(Strip("1 2\r\n[EOF]\r\n", &found), "1 2");  // last line without its end
  EXPECT_TRUE(found);
  // Near misses are content, including the CR that starts a new try.
  EXPECT_EQ(Strip("a\r\n[EOF]\r\r\n[EOF]\r\n", &found), "a\r\n[EOF]\r");
  EXPECT_EQ(Strip("\r\r\n[EOF\r\n[EOF]\r\n", &found), "\r\r\n[EOF");
  EXPECT_TRUE(found);
}

TEST(EndMarker, HoldsBackAMarkerCutShort) {
  bool found = true;
  int held = 0;
  EXPECT_EQ(Strip("data\r\n[EO", &found, &held), "data");
  EXPECT_FALSE(found);
  EXPECT_EQ(held, 5);
}

}  // namespace
}  // namespace param_format
