#include "calc/calc_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "addinrt/runtime.h"
#include "calc/test_support.h"
#include "testing/file_text.h"

namespace calc {
namespace {

using testing::MachineOnTempDrive;
using testing::RunAsProgram;

TEST(HeadLines, CarryExpressionAndSettings) {
  EXPECT_EQ(HeadLine1("SIN( X ) * 2"), "-mxX -mySIN(X)*2");
  EXPECT_EQ(HeadLine1(""), "-mxX -my");
  CalcSettings s;
  EXPECT_EQ(HeadLine2(s),
            "%CALC.ADI  0.00000000000000E+0000  1.00000000000000E+0000  1.00000000000000E+0000 "
            "100 1 1 0 1");
  s.startX = -2.5;
  s.divisions = 32767;
  s.includeStart = false;
  s.scaleClear = false;
  s.plotKind = 35;
  EXPECT_EQ(HeadLine2(s),
            "%CALC.ADI -2.50000000000000E+0000  1.00000000000000E+0000  1.00000000000000E+0000 "
            "32767 0 1 35 0");
}

TEST(DataLine, BothColumnsHoldX) {
  std::string line;
  AppendDataLine(line, 0.25);
  EXPECT_EQ(line, " 2.50000000000000E-0001,  2.50000000000000E-0001\r\n");
}

TEST(Grid, PointsByEndsAndDivisions) {
  struct Case {
    double start, end;
    int16_t divisions;
    bool withStart, withEnd;
    int32_t size;
    double firstX, lastX;
  };
  const Case cases[] = {
      {0, 1, 100, true, true, 101, 0.0, 1.0},
      {0, 1, 100, false, false, 99, 0.01, 0.99},
      {0, 1, 100, true, false, 100, 0.0, 0.99},
      {0, 1, 1, false, false, 0, 0, 0},
      {0, 1, 1, true, true, 2, 0.0, 1.0},
      {-3, 7, 32767, true, true, 32768, -3.0, 7.0},
      // No order between the ends is needed: the grid runs downwards.
      {5, 1, 4, true, true, 5, 5.0, 1.0},
  };
  for (const Case& c : cases) {
    CalcSettings s;
    s.startX = c.start;
    s.endX = c.end;
    s.widthX = 1234;  // the grid uses the ends, not the width
    s.divisions = c.divisions;
    s.includeStart = c.withStart;
    s.includeEnd = c.withEnd;
    const Grid g = GridOf(s);
    ASSERT_EQ(g.size(), c.size) << c.start << ".." << c.end << " / " << c.divisions;
    if (c.size == 0) continue;
    EXPECT_NEAR(g.X(g.first), c.firstX, 1e-12);
    EXPECT_NEAR(g.X(g.last), c.lastX, 1e-12);
  }
}

TEST(WriteCalcFile, HeadLinesThenOneLinePerPoint) {
  MachineOnTempDrive t;
  CalcSettings s;
  s.expression = "X^2";
  s.divisions = 2;
  RunAsProgram(t.machine, [&](pc98::Machine& m) {
    WriteCalcFile(m, "A:\\$CALC$.DAT", s, {});
    return 0;
  });
  EXPECT_EQ(kxtest::ReadFile(t.dir.path() / "$CALC$.DAT"), "-mxX -myX^2\r\n" + HeadLine2(s) +
                                                               "\r\n"
                                                               " 0.00000000000000E+0000,  0.00000000000000E+0000\r\n"
                                                               " 5.00000000000000E-0001,  5.00000000000000E-0001\r\n"
                                                               " 1.00000000000000E+0000,  1.00000000000000E+0000\r\n");
}

TEST(WriteCalcFile, LargestGridEndsAtTheEndPoint) {
  MachineOnTempDrive t;
  CalcSettings s;
  s.startX = -1;
  s.endX = 3;
  s.divisions = 32767;
  const auto begin = std::chrono::steady_clock::now();
  RunAsProgram(t.machine, [&](pc98::Machine& m) {
    WriteCalcFile(m, "A:\\BIG.DAT", s, {});
    return 0;
  });
  const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin);
  std::printf("writing 32768 data lines took %.1f ms\n", ms.count());

  const std::string text = kxtest::ReadFile(t.dir.path() / "BIG.DAT");
  const size_t dataLine = 50;
  const size_t heads = HeadLine1(s.expression).size() + HeadLine2(s).size() + 4;
  ASSERT_EQ(text.size(), heads + 32768 * dataLine);
  const std::string last = text.substr(text.size() - dataLine, 23);
  EXPECT_NEAR(std::stod(last), 3.0, 1e-12);
}

TEST(WriteCalcFile, WriteErrorIsTheRunTimeErrorStop) {
  MachineOnTempDrive t;
  t.machine.files().faults().DiskFullAfter(100);
  bool returned = false;
  const pc98::ExecResult r = RunAsProgram(t.machine, [&](pc98::Machine& m) {
    WriteCalcFile(m, "A:\\$CALC$.DAT", CalcSettings{}, {0x0000, 0x0D74});
    returned = true;
    return 0;
  });
  EXPECT_FALSE(returned);
  EXPECT_FALSE(r.faulted);
  EXPECT_EQ(r.exitCode, pc98::kIoDiskWrite);
}

}  // namespace
}  // namespace calc
