#include "term/text_wrap.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace term {
namespace {

using Lines = std::vector<std::string>;

class TextWrapTest : public ::testing::Test {
 protected:
  // Widths as a UTF-8 terminal has them.
  void SetUp() override { ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr); }
};

TEST_F(TextWrapTest, BreaksAtBlanksAndNeverInsideAWord) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    Lines lines;
  } cases[] = {
      {"fits", "r 0.998488, 200 points", 40, {"r 0.998488, 200 points"}},
      {"at the last blank that fits", "r 0.998488, 200 points", 14, {"r 0.998488,", "200 points"}},
      {"exactly full", "abc def", 7, {"abc def"}},
      {"blanks at a break go", "abc    def", 5, {"abc", "def"}},
      {"leading blanks stay", "  Work directory: A:\\", 18, {"  Work directory:", "A:\\"}},
      {"trailing blanks go", "abc   ", 10, {"abc"}},
      {"a word longer than a line is cut", "abcdefgh ij", 3, {"abc", "def", "gh", "ij"}},
      {"control characters are blanks", "a\tb\x1b[2Jc", 20, {"a b [2Jc"}},
      {"nothing to say", "   ", 10, {}},
      {"no width", "abc", 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapWords(c.text, c.width), c.lines) << c.name;
}

TEST_F(TextWrapTest, JapaneseBreaksBetweenCharactersAndCountsTwoCells) {
  EXPECT_EQ(TextWidth("端末を 80"), 9);
  // No blank to break at: between double-width characters, never inside one.
  EXPECT_EQ(WrapWords("端末を広げてください。", 7), (Lines{"端末を", "広げて", "くださ", "い。"}));
  EXPECT_EQ(WrapWords("Please 端末を", 9), (Lines{"Please 端", "末を"}));
  // A run of ASCII beside Japanese stays whole.
  EXPECT_EQ(WrapWords("中止abc", 4), (Lines{"中止", "abc"}));
  for (const std::string& line : WrapWords("CALC: stopped by Ctrl+C  中止しました   Work directory: A:\\", 11)) {
    EXPECT_LE(TextWidth(line), 11) << line;
  }
}

}  // namespace
}  // namespace term
