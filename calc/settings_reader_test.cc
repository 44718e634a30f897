#include "calc/settings_reader.h"

#include <gtest/gtest.h>

#include "calc/calc_file.h"
#include "calc/test_support.h"
#include "testing/file_text.h"

namespace calc {
namespace {

using testing::MachineOnTempDrive;
using testing::RunAsProgram;

TEST(ExpressionFromHeadLine, TheMyWordRule) {
  struct Case {
    const char* line;
    std::optional<std::string> expression;
  };
  const Case cases[] = {
      {"-mxX -mySIN(X)*2", "SIN(X)*2"}, {"-MYX^2", "X^2"},          {"/mY1+X", "1+X"},
      {"-myA -mx2 -myB", "B"},          {"-mxX -my", std::nullopt},  // a word of three characters names nothing
      {"-mq2 x-myZ -m", std::nullopt},  {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpressionFromHeadLine(c.line), c.expression) << c.line;
}

class ReadCalcSettingsTest : public ::testing::Test {
 protected:
  CalcSettings ReadBack(const std::string& fileBytes) {
    kxtest::WriteFile(t_.dir.path() / "CALC.DAT", fileBytes);
    CalcSettings s;
    ReadCalcSettings(t_.machine, "A:\\CALC.DAT", s, {});
    return s;
  }
  MachineOnTempDrive t_;
};

TEST_F(ReadCalcSettingsTest, TakesBackWhatWasWritten) {
  CalcSettings written;
  written.expression = "SIN( X ) * 2";
  written.startX = -2.5;
  written.endX = 7.25;
  written.widthX = 9.75;
  written.divisions = 32767;
  written.includeStart = false;
  written.includeEnd = true;
  written.scaleClear = false;
  written.plotKind = 31;
  WriteCalcFile(t_.machine, "A:\\CALC.DAT", written, {});
  CalcSettings s;
  ReadCalcSettings(t_.machine, "A:\\CALC.DAT", s, {});
  EXPECT_EQ(s.expression, "SIN(X)*2");
  EXPECT_EQ(s.startX, -2.5);
  EXPECT_EQ(s.endX, 7.25);
  EXPECT_EQ(s.widthX, 9.75);
  EXPECT_EQ(s.divisions, 32767);
  EXPECT_FALSE(s.includeStart);
  EXPECT_TRUE(s.includeEnd);
  EXPECT_FALSE(s.scaleClear);
  EXPECT_EQ(s.plotKind, 31);
}

TEST_F(ReadCalcSettingsTest, LongestExpressionComesBackWhole) {
  CalcSettings written;
  written.expression = std::string(250, 'X') + "+1234";
  WriteCalcFile(t_.machine, "A:\\CALC.DAT", written, {});
  CalcSettings s;
  ReadCalcSettings(t_.machine, "A:\\CALC.DAT", s, {});
  EXPECT_EQ(s.expression, written.expression);
  EXPECT_EQ(s.divisions, 100);
}

TEST_F(ReadCalcSettingsTest, WithoutTheSettingsLineOnlyTheExpressionIsTaken) {
  const CalcSettings s = ReadBack("-MYX^2\r\n1 2 3 4 0 0 5 0\r\n");
  EXPECT_EQ(s.expression, "X^2");
  EXPECT_EQ(s.endX, 1.0);
  EXPECT_EQ(s.divisions, 100);
  EXPECT_TRUE(s.includeStart);
}

TEST_F(ReadCalcSettingsTest, ABadFieldKeepsWhatWasReadBeforeIt) {
  const CalcSettings s = ReadBack("-myX*3\r\n%CALC.ADI 2 4 wide 7 0 0 3 0\r\n");
  EXPECT_EQ(s.expression, "X*3");
  EXPECT_EQ(s.startX, 2.0);
  EXPECT_EQ(s.endX, 4.0);
  EXPECT_EQ(s.widthX, 1.0);
  EXPECT_EQ(s.divisions, 100);
  EXPECT_TRUE(s.includeStart);
  EXPECT_EQ(t_.machine.ioStatus().pending(), 0);
}

TEST_F(ReadCalcSettingsTest, ValuesAreBroughtIntoTheDialogsLimits) {
  struct Case {
    const char* line;
    int16_t divisions, plotKind;
  };
  const Case cases[] = {
      {"%CALC.ADI 0 1 1 0 1 1 99 1", 1, 35},
      {"%CALC.ADI 0 1 1 -40 1 1 -2 1", 1, 0},
      {"%CALC.ADI 0 1 1 32767 1 1 35 1", 32767, 35},
  };
  for (const Case& c : cases) {
    const CalcSettings s = ReadBack(std::string("-myX\r\n") + c.line + "\r\n");
    EXPECT_EQ(s.divisions, c.divisions) << c.line;
    EXPECT_EQ(s.plotKind, c.plotKind) << c.line;
  }
}

TEST_F(ReadCalcSettingsTest, MissingFileChangesNothing) {
  CalcSettings s;
  s.expression = "COS(X)";
  ReadCalcSettings(t_.machine, "A:\\NONE.DAT", s, {});
  EXPECT_EQ(s.expression, "COS(X)");
  EXPECT_EQ(t_.machine.ioStatus().pending(), 0);
}

TEST_F(ReadCalcSettingsTest, FileThatCannotBeOpenedIsTheRunTimeErrorStop) {
  kxtest::WriteFile(t_.dir.path() / "CALC.DAT", "-myX\r\n");
  t_.machine.files().faults().FailOpen("A:\\CALC.DAT", 5);
  bool returned = false;
  const pc98::ExecResult r = RunAsProgram(t_.machine, [&](pc98::Machine& m) {
    CalcSettings s;
    ReadCalcSettings(m, "A:\\CALC.DAT", s, {});
    returned = true;
    return 0;
  });
  EXPECT_FALSE(returned);
  EXPECT_EQ(r.exitCode, 5);
}

}  // namespace
}  // namespace calc
