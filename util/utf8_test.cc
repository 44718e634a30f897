#include "util/utf8.h"

#include <gtest/gtest.h>

namespace util {
namespace {

TEST(Utf8Test, OneRuleForWhatStartsACharacter) {
  // The copies this replaced disagreed at the edges: one took C0h, C1h and
  // F5h-F7h as lead bytes, most took overlong forms and surrogates.
  struct Case {
    const char* what;
    std::string_view bytes;
    size_t length;
    bool complete, cut;
    char32_t code;
  } cases[] = {
      {"ASCII", "A", 1, true, false, 'A'},
      {"NUL", std::string_view("\0", 1), 1, true, false, 0},
      {"two bytes", "\xC3\xA9", 2, true, false, 0xE9},
      {"three bytes", "\xE5\xAE\x9F", 3, true, false, 0x5B9F},
      {"four bytes", "\xF0\x9F\x98\x80", 4, true, false, 0x1F600},
      {"last code point", "\xF4\x8F\xBF\xBF", 4, true, false, 0x10FFFF},
      {"C1 control", "\xC2\x85", 2, true, false, 0x85},
      {"C0h leads nothing", "\xC0\xAF", 1, false, false, 0},
      {"C1h leads nothing", "\xC1\xBF", 1, false, false, 0},
      {"F5h leads nothing", "\xF5\x80\x80\x80", 1, false, false, 0},
      {"F7h leads nothing", "\xF7\xBF\xBF\xBF", 1, false, false, 0},
      {"FFh", "\xFF", 1, false, false, 0},
      {"a lone continuation byte", "\x80", 1, false, false, 0},
      {"overlong three bytes", "\xE0\x80\xAF", 1, false, false, 0},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", 1, false, false, 0},
      {"surrogate", "\xED\xA0\x80", 1, false, false, 0},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 1, false, false, 0},
      {"broken after two bytes",
       "\xE5\xAE"
       "A",
       2, false, false, 0},
      {"cut off by the end", "\xE5\xAE", 2, false, true, 0},
      {"cut off after its lead", "\xF0", 1, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Utf8Scan scan = ScanUtf8(c.bytes);
    EXPECT_EQ(scan.length, c.length);
    EXPECT_EQ(scan.complete, c.complete);
    EXPECT_EQ(scan.cut, c.cut);
    if (c.complete) {
      EXPECT_EQ(scan.code, c.code);
    }
    EXPECT_EQ(Utf8Length(c.bytes), c.complete ? c.length : 0);
    EXPECT_EQ(IsUtf8(c.bytes), c.complete && c.length == c.bytes.size());
  }
  EXPECT_EQ(ScanUtf8("").length, 0u);
  EXPECT_TRUE(IsUtf8(""));
  EXPECT_FALSE(IsUtf8("ok\xC0\xAF"));
}

TEST(Utf8Test, EncodesWhatItDecodes) {
  for (char32_t code : {U'\0', U'A', U'\x7F', U'\x80', U'é', U'\x7FF', U'\x800', U'実', U'\xFFFD', U'\x10000',
                        U'\x1F600', U'\x10FFFF'}) {
    std::string s;
    AppendUtf8(code, s);
    const Utf8Scan scan = ScanUtf8(s);
    ASSERT_TRUE(scan.complete) << static_cast<uint32_t>(code);
    EXPECT_EQ(scan.length, s.size());
    EXPECT_EQ(scan.code, code);
  }
}

TEST(Utf8Test, ControlCharactersC0DelAndC1) {
  for (char32_t c : {U'\0', U'\x1B', U'\x1F', U'\x7F', U'\x80', U'\x9F'}) EXPECT_TRUE(IsControlCharacter(c));
  for (char32_t c : {U' ', U'~', U'\xA0', U'あ'}) EXPECT_FALSE(IsControlCharacter(c));
}

}  // namespace
}  // namespace util
