#include "util/data_file_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace util {
namespace {

TEST(DataFileLinesTest, LinesEndAtLfOrCtrlZAndKeepNoCr) {
  struct Case {
    std::string_view bytes;
    std::string_view kept;
    size_t next;
    bool ended;
  } cases[] = {
      {"1 2\r\n3 4", "1 2", 5, true},
      {"1 2\n", "1 2", 4, true},
      {"1 2\x1A"
       "3",
       "1 2", 3, true},                 // the ^Z stays: the file ends there
      {"1 2", "1 2", 3, false},         // no line end yet
      {"1\r2 3\r\n", "12 3", 7, true},  // a CR inside the line is dropped
      {"\r\n", "", 2, true},
      {"", "", 0, false},
  };
  for (const Case& c : cases) {
    const DataLineSpan span = FindDataLine(c.bytes);
    std::string scratch;
    EXPECT_EQ(KeepDataLine(span.raw, scratch), c.kept) << c.bytes;
    EXPECT_EQ(span.next, c.next) << c.bytes;
    EXPECT_EQ(span.ended, c.ended) << c.bytes;
  }
  // 1023 bytes are kept, and the usual line needs no copy.
  std::string scratch;
  const std::string longLine = std::string(1500, 'x') + "\r";
  const std::string_view kept = KeepDataLine(longLine, scratch);
  EXPECT_EQ(kept.size(), kDataLineMax);
  EXPECT_EQ(kept.data(), longLine.data());
  EXPECT_EQ(KeepDataLine("a\rb" + std::string(1500, 'y'), scratch), "ab" + std::string(1021, 'y'));
}

TEST(DataFileLinesTest, BlankAndCommentLines) {
  struct Case {
    std::string_view line;
    bool blank, comment;
  } cases[] = {
      {"", true, true},     {" \t ", true, false},  {"# x", false, true},  {"% x", false, true},
      {"' x", false, true}, {" # x", false, false}, {"1 2", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsBlankDataLine(c.line), c.blank) << c.line;
    EXPECT_EQ(IsCommentDataLine(c.line), c.comment) << c.line;
    EXPECT_EQ(IsDataLine(c.line), !c.blank && !c.comment) << c.line;
  }
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  FieldScanner scanner(line);
  for (std::string_view f = scanner.Next(); !f.empty(); f = scanner.Next()) out.push_back(f);
  return out;
}

TEST(DataFileLinesTest, SeparatorsAndLongFields) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(Fields("(1.0, 2.0)"), (V{"1.0", "2.0"}));
  EXPECT_EQ(Fields(" \t\"a\",b ,(c)"), (V{"a", "b", "c"}));
  const std::string digits(300, '7');
  EXPECT_EQ(Fields(digits + " x"), (V{digits.substr(0, 255), digits.substr(255), "x"}));
  EXPECT_EQ(Fields(" \t,"), V{});
}

TEST(DataFileLinesTest, NormaliseFieldPointsSignsAndFortranExponents) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"1.5D-3", "1.5E-3"}, {"1.5d-3", "1.5d-3"}, {".25", "0.25"}, {"-.5", "-0.5"},    {"+.5", "+0.5"}, {"7.", "7.0"},
      {".", "0.0"},         {"-.", "-0.0"},       {"-", "-"},      {"1D2D3", "1E2E3"}, {"12", "12"},    {"-7.", "-7.0"},
  };
  std::string scratch;
  for (const Case& c : cases) EXPECT_EQ(NormaliseField(c.in, scratch), c.out) << c.in;
  // The field stays within 255 bytes; one that needs nothing is not copied.
  EXPECT_EQ(NormaliseField("." + std::string(254, '1'), scratch), "0." + std::string(253, '1'));
  const std::string_view plain = "1.5E-3";
  EXPECT_EQ(NormaliseField(plain, scratch).data(), plain.data());
}

// The line at the start of `bytes` read by the rules, step by step: its
// marked fields' numbers when it is a data line, ended by its LF, with
// every field there and every marked one a number.
std::optional<std::vector<double>> ByTheRules(std::string_view bytes, const DataColumns& columns, size_t& next) {
  const DataLineSpan span = FindDataLine(bytes);
  if (!span.ended || bytes[span.raw.size()] != '\n') return std::nullopt;
  next = span.next;
  std::string scratch, fieldScratch;
  const std::string_view line = KeepDataLine(span.raw, scratch);
  if (!IsDataLine(line)) return std::nullopt;
  FieldScanner scanner(line);
  std::vector<double> values(static_cast<size_t>(columns.count), 0);
  for (int k = 1; k <= columns.count; ++k) {
    const std::string_view field = scanner.Next();
    if (field.empty()) return std::nullopt;
    if (!columns.number[static_cast<size_t>(k)]) continue;
    const std::optional<double> v = DataFieldNumber(field, fieldScratch);
    if (!v) return std::nullopt;
    values[static_cast<size_t>(k - 1)] = *v;
  }
  return values;
}

DataColumns Marked(int count, std::initializer_list<int> marked) {
  DataColumns c;
  c.count = count;
  for (int k : marked) c.number[static_cast<size_t>(k)] = true;
  return c;
}

// Where the one scan answers, it answers as the rules do: the same
// length and, bit for bit, the same values.
void ExpectAgrees(const std::string& bytes, const DataColumns& columns, bool answers) {
  std::vector<double> values(static_cast<size_t>(columns.count), -12345);
  const size_t length = ReadCommonDataLine(bytes, columns, values.data());
  size_t next = 0;
  const std::optional<std::vector<double>> rules = ByTheRules(bytes, columns, next);
  EXPECT_EQ(length != 0, answers) << bytes;
  if (length == 0) return;
  ASSERT_TRUE(rules.has_value()) << bytes;
  EXPECT_EQ(length, next) << bytes;
  for (int k = 1; k <= columns.count; ++k) {
    if (!columns.number[static_cast<size_t>(k)]) continue;
    const double a = values[static_cast<size_t>(k - 1)], b = (*rules)[static_cast<size_t>(k - 1)];
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << bytes << " column " << k << ": " << a << " " << b;
  }
}

TEST(DataFileLinesTest, TheOneScanTakesTheCommonLineAsTheRulesDo) {
  const DataColumns two = Marked(2, {1, 2}), firstAndThird = Marked(3, {1, 3});
  const std::string longField = std::string(300, '7'), longLine = "1 2" + std::string(1100, ' ') + "3\n";
  const struct {
    std::string bytes;
    DataColumns columns;
    bool answers;
  } cases[] = {
      {"1 2\n", two, true},
      {"0.165515 -1234.5\r\n", two, true},
      {"\t -1.5e3 ,+2E-07\tmore text\n", two, true},  // what follows the fields is not read
      {"( 3.0E+0000, -4.0E+0000)\r\n", two, true},
      {"\"1\",\"2\"\n", two, true},
      {"1 name 2\n", firstAndThird, true},  // a field not marked may be text
      {"1.5D-3 .25\n", two, true},          // the normaliser's forms
      {"7. -.5\n", two, true},
      {"1e400 -1e-400\n", two, true},                    // beyond a double: infinite, and 0
      {"12345678901234567890123 0.1e-30\n", two, true},  // beyond the simple form
      {"9007199254740993 1\n", two, true},               // above 2^53
      {"-0 +0\n", two, true},
      {"1 2 3\x1A\n", two, false},  // a ^Z would end the file
      {"1\r2 3\n", two, false},     // a CR inside joins what it parts
      {"1 2\r", two, false},
      {"1 2", two, false},  // the LF not yet read
      {"# 1 2\n", two, false},
      {"%1 2\n", two, false},
      {"\n", two, false},
      {" \t\r\n", two, false},
      {"1\n", two, false},  // short of a column
      {"1 NaN\n", two, false},
      {"1 2x\n", two, false},
      {"1.5d-3 2\n", two, false},
      {longField + " 1\n", two, false},   // split at 255 bytes by the rules
      {longLine, Marked(3, {3}), false},  // past the 1023 bytes kept
      {longLine, two, true},
  };
  for (const auto& c : cases) ExpectAgrees(c.bytes, c.columns, c.answers);
}

TEST(DataFileLinesTest, TheOneScanAgreesWithTheRulesOnRandomLines) {
  std::mt19937 random(20240611);
  const std::vector<std::string> pieces = {"0",
                                           "1",
                                           "7",
                                           "42",
                                           "0.5",
                                           "-3.25",
                                           "+9",
                                           "1e5",
                                           "2.5E-3",
                                           "1.5D-3",
                                           ".5",
                                           "7.",
                                           "-.",
                                           "1e",
                                           "1e+",
                                           "1e99999",
                                           "123456789012345678901",
                                           "9007199254740993",
                                           "NaN",
                                           "inf",
                                           "x",
                                           "--1",
                                           "1.2.3",
                                           "0x10",
                                           " ",
                                           " ",
                                           " ",
                                           "\t",
                                           ",",
                                           "(",
                                           ")",
                                           "\"",
                                           "\r",
                                           "\x1A",
                                           "#",
                                           "%",
                                           "'",
                                           "d",
                                           "E",
                                           "e",
                                           "-",
                                           "+",
                                           "."};
  int answered = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string line;
    const int n = std::uniform_int_distribution<int>(0, 8)(random);
    for (int j = 0; j < n; ++j) line += pieces[random() % pieces.size()];
    line += random() % 4 == 0 ? "\r\n" : "\n";
    const int count = std::uniform_int_distribution<int>(1, 3)(random);
    DataColumns columns = Marked(count, {});
    for (int k = 1; k <= count; ++k) columns.number[static_cast<size_t>(k)] = random() % 3 != 0;
    std::vector<double> values(static_cast<size_t>(count));
    size_t next = 0;
    const size_t length = ReadCommonDataLine(line, columns, values.data());
    answered += length != 0;
    if (length != 0 || ByTheRules(line, columns, next)) {
      ExpectAgrees(line, columns, length != 0);
    }
    if (HasFailure()) break;
  }
  EXPECT_GT(answered, 1000);  // the common lines did come
}

}  // namespace
}  // namespace util
