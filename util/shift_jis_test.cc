#include "util/shift_jis.h"

#include <gtest/gtest.h>

namespace util {
namespace {

TEST(ShiftJisTest, LeadAndTrailBytesOfTheCodePage) {
  struct Case {
    unsigned char byte;
    bool lead, trail;
  } cases[] = {
      {0x3F, false, false}, {0x40, false, true},  {0x7E, false, true},  {0x7F, false, false}, {0x80, false, true},
      {0x81, true, true},   {0x9F, true, true},   {0xA0, false, true},  {0xDF, false, true},  {0xE0, true, true},
      {0xFC, true, true},   {0xFD, false, false}, {0xFF, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsCp932LeadByte(c.byte), c.lead) << std::hex << int{c.byte};
    EXPECT_EQ(IsCp932TrailByte(c.byte), c.trail) << std::hex << int{c.byte};
  }
}

TEST(ShiftJisTest, CharacterLengthKeepsPairsWhole) {
  // A trail byte that is "\" or a letter belongs to its pair; a lead byte
  // at the end stands alone.
  const std::string_view s =
      "A\x95\x5C"
      "B\x8E\x41\xFD\x41\x88";
  struct Case {
    size_t at, length;
  } cases[] = {{0, 1}, {1, 2}, {3, 1}, {4, 2}, {6, 1}, {7, 1}, {8, 1}};
  for (const Case& c : cases) EXPECT_EQ(Cp932CharLength(s, c.at), c.length) << c.at;
}

TEST(ShiftJisTest, TheLineEditorsLeadBytesRunToFFhTheConsolesStopAtFCh) {
  const struct {
    unsigned char byte;
    bool editor, console;
  } cases[] = {{0x80, false, false}, {0x81, true, true}, {0x9F, true, true}, {0xA0, false, false},
               {0xDF, false, false}, {0xE0, true, true}, {0xFC, true, true}, {0xFD, true, false},
               {0xFE, true, false},  {0xFF, true, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsLeadByte(c.byte, LeadBytes::kLineEditor), c.editor) << std::hex << int{c.byte};
    EXPECT_EQ(IsLeadByte(c.byte, LeadBytes::kConsole), c.console) << std::hex << int{c.byte};
    EXPECT_EQ(IsCp932LeadByte(c.byte), c.console) << std::hex << int{c.byte};
  }
}

TEST(ShiftJisTest, ACutNeverLeavesHalfAPair) {
  const std::string kana = Utf8ToCp932("あいうえ");  // four pairs
  const struct {
    std::string text;
    size_t max;
    LeadBytes set;
    std::string cut;
  } cases[] = {
      {"Y=1.000000-2.000000X", 10, LeadBytes::kLineEditor, "Y=1.000000"},
      {"Y=1", 10, LeadBytes::kLineEditor, "Y=1"},
      {"Y=1" + kana, 10, LeadBytes::kLineEditor, "Y=1" + kana.substr(0, 6)},  // byte 10 opens え
      {"Y=1" + kana, 11, LeadBytes::kConsole, "Y=1" + kana},
      {kana, 0, LeadBytes::kConsole, ""},
      {kana, 1, LeadBytes::kConsole, ""},
      // A run of lead-range bytes that are pairs' second bytes: 88 9F 88 9F.
      {"\x88\x9F\x88\x9F", 3, LeadBytes::kConsole, "\x88\x9F"},
      // A second byte below the lead range ends a pair: 83 5E is one.
      {"\x83\x5E\x83", 2, LeadBytes::kConsole, "\x83\x5E"},
      // A lone lead byte at the end of a text that fits stays.
      {"AB\x81", 3, LeadBytes::kConsole, "AB\x81"},
      // FDh opens a pair only for the line editor.
      {"A\xFD"
       "BC",
       2, LeadBytes::kLineEditor, "A"},
      {"A\xFD"
       "BC",
       2, LeadBytes::kConsole, "A\xFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(CutWhole(c.text, c.max, c.set), c.cut) << c.text << " " << c.max;
}

TEST(ShiftJisTest, LabelsRoundTripThroughTheConverter) {
  struct Case {
    const char* utf8;
    const char* cp932;
  } cases[] = {
      {"実    行", "\x8E\xC0    \x8D\x73"},
      {"入力ファイル名  :", "\x93\xFC\x97\xCD\x83\x74\x83\x40\x83\x43\x83\x8B\x96\xBC  :"},
      {"ｽｹ-ﾙ･ｸﾘｱ", "\xBD\xB9-\xD9\xA5\xB8\xD8\xB1"},
      {"C: Spline  ～ ", "C: Spline  \x81\x60 "},
      {"A:直    線 － ", "A:\x92\xBC    \x90\xFC \x81\x7C "},
      {"①", "\x87\x40"},
      {"Error: File (A:\\X.DAT) not found", "Error: File (A:\\X.DAT) not found"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
    EXPECT_EQ(Utf8ToCp932Exact(c.utf8), c.cp932) << c.utf8;
    EXPECT_EQ(Cp932ToUtf8Exact(c.cp932), c.utf8) << c.utf8;
  }
}

TEST(ShiftJisTest, CharactersHeldTwiceTakeTheNecCodesAPc98Has) {
  // The IBM extension codes FAxx-FCxx are not on a PC-98: where CP932 also
  // has a NEC-selected (EDxx/EExx) or NEC row 13 (87xx) code, that one is
  // written. Either code still reads back as the character.
  struct Case {
    const char* utf8;
    const char* nec;
    const char* ibm;  // nullptr: no IBM code
  } cases[] = {
      {"ⅰ", "\xEE\xEF", "\xFA\x40"},  // small roman numerals
      {"ⅹ", "\xEE\xF8", "\xFA\x49"},  {"￤", "\xEE\xFA", "\xFA\x55"}, {"＇", "\xEE\xFB", "\xFA\x56"},
      {"＂", "\xEE\xFC", "\xFA\x57"}, {"纊", "\xED\x40", "\xFA\x5C"},  // the first kanji of both sets
      {"髙", "\xEE\xE0", "\xFB\xFC"}, {"黑", "\xEE\xEC", "\xFC\x4B"},  // the last
      {"Ⅰ", "\x87\x54", "\xFA\x4A"},                                   // row 13 was taken already
      {"№", "\x87\x82", "\xFA\x59"},  {"∵", "\x81\xE6", "\xFA\x5B"},   // a JIS code beats both
      {"￢", "\x81\xCA", "\xFA\x54"}, {"①", "\x87\x40", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToCp932(c.utf8), c.nec) << c.utf8;
    EXPECT_EQ(Utf8ToCp932Exact(std::string("a") + c.utf8 + "b"), std::string("a") + c.nec + "b") << c.utf8;
    EXPECT_EQ(Cp932ToUtf8Exact(c.nec), c.utf8) << c.utf8;
    if (c.ibm) {
      EXPECT_EQ(Cp932ToUtf8Exact(c.ibm), c.utf8) << c.utf8;
    }
  }
}

TEST(ShiftJisTest, WhatCp932CannotHoldBecomesAQuestionMark) {
  struct Case {
    const char* utf8;
    const char* cp932;
  } cases[] = {
      {"a€b", "a?b"},
      {"x😀y", "x?y"},
      {"\xFF"
       "A",
       "?A"},               // not UTF-8
      {"A\xE5\xAE", "A?"},  // cut at the end
      {"\xE5\xAE"
       "A",
       "?A"},              // cut in the middle
      {"\xC0\xAF", "??"},  // C0h leads nothing
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
    if (*c.utf8) {
      EXPECT_EQ(Utf8ToCp932Exact(c.utf8), std::nullopt) << c.utf8;
    }
  }
  // Pairs the code page does not define, and a lead byte without its pair.
  EXPECT_EQ(Cp932ToUtf8Exact("\x86\xA3"), std::nullopt);
  EXPECT_EQ(Cp932ToUtf8Exact("A\x88"), std::nullopt);
}

}  // namespace
}  // namespace util
