#include "util/escape_text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace util {
namespace {

TEST(EscapeTextTest, SpelledForTerminalKeepsCharactersAndSpellsTheRest) {
  struct Case {
    std::string_view text, shown;
  } cases[] = {
      {"plain <text>", "plain <text>"},
      {"\xE5\xAE\x9F", "\xE5\xAE\x9F"},          // a character
      {std::string_view("a\0b", 3), "a<$00>b"},  // C0
      {"\x1B[2J\x7F", "<$1B>[2J<$7F>"},          // ESC and DEL
      {"\xC2\x9B", "<$C2><$9B>"},                // C1, each byte
      {"\x8A\xBF", "<$8A><$BF>"},                // Shift-JIS is not UTF-8
      {"\xE5\xAE", "<$E5><$AE>"},                // cut off
      {"\x1B]52;c;SGk=\a", "<$1B>]52;c;SGk=<$07>"},
  };
  for (const Case& c : cases) EXPECT_EQ(SpelledForTerminal(c.text), c.shown) << c.shown;
  EXPECT_EQ(QuotedForTerminal("a\nb"), "\"a<$0A>b\"");
}

TEST(EscapeTextTest, DosTextIsShownAsUtf8) {
  struct Case {
    std::string_view cp932, shown;
  } cases[] = {
      {"A:\\DATA\\RUN1.DAT", "A:\\DATA\\RUN1.DAT"},
      {"A:\\\x83\x66\x81\x5B\x83\x5E.DAT", "A:\\データ.DAT"},  // the trail byte 5Ch is no "\"
      {"\xB6\xC5", "ｶﾅ"},                                      // half-width katakana
      {"A:\\\x1B[2J.DAT", "A:\\<$1B>[2J.DAT"},
      {"\x86\xA3", "<$86><$A3>"},      // a PC-98 code CP932 lacks
      {"x\xFFy\x83", "x<$FF>y<$83>"},  // no such byte; a lead byte cut off
  };
  for (const Case& c : cases) EXPECT_EQ(SpelledDosText(c.cp932), c.shown) << c.shown;
  EXPECT_EQ(QuotedDosText("\x83\x65"), "\"テ\"");
}

TEST(EscapeTextTest, SpelledLinesPassesEachLineOnSpelled) {
  std::ostringstream to;
  {
    SpelledLines lines(to);
    lines << "kxhost: add A:\\\x1B[2J"
          << "X.DAT: no such file\n";
    EXPECT_EQ(to.str(), "kxhost: add A:\\<$1B>[2JX.DAT: no such file\n");
    lines << "part\x07";
  }  // the rest when it goes
  EXPECT_EQ(to.str(), "kxhost: add A:\\<$1B>[2JX.DAT: no such file\npart<$07>");
}

}  // namespace
}  // namespace util
