#include "util/data_file_lines.h"

#include <vector>

#include <gtest/gtest.h>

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
      {"1 2\x1A" "3", "1 2", 3, true},     // the ^Z stays: the file ends there
      {"1 2", "1 2", 3, false},            // no line end yet
      {"1\r2 3\r\n", "12 3", 7, true},     // a CR inside the line is dropped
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
      {"", true, true},     {" \t ", true, false}, {"# x", false, true}, {"% x", false, true},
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
      {"1.5D-3", "1.5E-3"}, {"1.5d-3", "1.5d-3"}, {".25", "0.25"},  {"-.5", "-0.5"},
      {"+.5", "+0.5"},      {"7.", "7.0"},        {".", "0.0"},     {"-.", "-0.0"},
      {"-", "-"},           {"1D2D3", "1E2E3"},   {"12", "12"},     {"-7.", "-7.0"},
  };
  std::string scratch;
  for (const Case& c : cases) EXPECT_EQ(NormaliseField(c.in, scratch), c.out) << c.in;
  // The field stays within 255 bytes; one that needs nothing is not copied.
  EXPECT_EQ(NormaliseField("." + std::string(254, '1'), scratch), "0." + std::string(253, '1'));
  const std::string_view plain = "1.5E-3";
  EXPECT_EQ(NormaliseField(plain, scratch).data(), plain.data());
}

}  // namespace
}  // namespace util
