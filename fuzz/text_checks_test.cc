#include "fuzz/text_checks.h"

#include <gtest/gtest.h>

namespace fuzz {
namespace {

TEST(TextChecksTest, TerminalTextIsUtf8WithoutControls) {
  struct Case {
    const char* text;
    bool newlines;
    const char* finding;  // "" when the text passes
  } cases[] = {
      {"plain text\n\xe3\x81\x82 \xc3\xa9", true, ""},  {"line\n", false, "control byte 10 at byte 4"},
      {"ab\x1b[0m", true, "control byte 27 at byte 2"}, {"\x7f", true, "control byte 127 at byte 0"},
      {"x\xc2\x85", true, "C1 control at byte 1"},      {"ok \xff", true, "not UTF-8 at byte 3"},
      {"\xe3\x81", true, "not UTF-8 at byte 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckTerminalText(c.text, c.newlines).message(), c.finding) << c.text;
}

}  // namespace
}  // namespace fuzz
