#include "graph/entry_legend.h"

#include <gtest/gtest.h>

#include "pc98/memory.h"
#include "pc98/sjis.h"
#include "util/shift_jis.h"

namespace graph {
namespace {

TEST(EntryLegendTest, WhatTheAddInsLeaveIsNamedForAUser) {
  pc98::Memory memory;
  const addinrt::DataFileEntryView e(memory, {0x2000, 0});
  const struct {
    const char* legend;
    const char* yExpression;
    const char* shown;
  } cases[] = {
      {"%CALC.ADI", "SIN(X)*2", "CALC: Y=SIN(X)*2"},
      {"%CALC.ADI", "", "CALC"},
      {"実数部", "", "実数部 real part"},
      {"虚数部", "", "虚数部 imaginary part"},
      {"絶対値", "SQRT(%01^2+%02^2)", "絶対値 absolute value"},
      {"run one", "%02*2", "run one"},
      {"%CALC.ADI2", "", "%CALC.ADI2"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    e.set_legend(util::Utf8ToCp932(c.legend));
    e.set_yExpression(c.yExpression);
    EXPECT_EQ(pc98::SjisToUtf8(EntryLegend(e)), c.shown) << c.legend;
  }
}

}  // namespace
}  // namespace graph
