#include "prmconv/rewrite_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace prmconv {
namespace {

struct Case {
  std::string in, out;
};

TEST(RewritePercent, WidensOnlyFullReferences) {
  const Case cases[] = {
      {"%01C02", "%01C0200"},
      {"%12c34", "%12c3400"},
      {"a%29C99b", "a%29C9900b"},
      {"%01C02%01C02", "%01C0200%01C0200"},
      {"%31C02", "%31C02"},  // first digit above 2
      {"%01D02", "%01D02"},
      {"%01C0", "%01C0"},  // cut short by the end
      {"%%01C02", "%%01C0200"},
      {"", ""},
      {"\x88\xea%01C02\x82\xa0", "\x88\xea%01C0200\x82\xa0"},  // Shift-JIS kept
  };
  for (const Case& c : cases) EXPECT_EQ(RewritePercent(c.in), c.out) << c.in;
}

TEST(RewriteExpression, ConvertsTheOldSyntax) {
  const Case cases[] = {
      {"%1 + %2", "%01+%02"}, {"def(%1)", "DIF(%01)"},
      {"m(%3)", "M(0,%03)"},  {"rm", "RM(0)"},
      {"%12", "%012"},        {"%", "%"},
      {"%x", "%X"},           {"SUM(X)", "SUM(0,X)"},
      {"MAX(X)", "MAX(X)"},   {"RM(2)", "RM(0)(2)"},
      {"RMS", "RM(0)S"},      {"DEFDEF", "DIFDIF"},
      {"XDE", "XDE"},         {"   ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RewriteExpression(c.in), c.out) << c.in;
}

TEST(RewriteExpression, PassesShiftJisOver) {
  // The second bytes 6Dh ("m") and 72h ("r") must stay as they are.
  EXPECT_EQ(RewriteExpression("\x83\x6d x \x83\x72m("), "\x83\x6dX\x83\x72M(0,");
}

TEST(Rewrite, CutsAt255Bytes) {
  const std::string percent = RewritePercent(std::string(42, 'x') + std::string(6 * 36, '%'));
  EXPECT_EQ(percent.size(), 255u);
  std::string refs;
  for (int i = 0; i < 43; ++i) refs += "%00C00";
  EXPECT_EQ(RewritePercent(refs).size(), 255u);
  std::string ones;
  for (int i = 0; i < 100; ++i) ones += "%1";
  const std::string e = RewriteExpression(ones);
  EXPECT_EQ(e.size(), 255u);
  EXPECT_EQ(e.substr(0, 6), "%01%01");
}

}  // namespace
}  // namespace prmconv
