#include "term/mouse_report.h"

#include <gtest/gtest.h>

#include <string>

namespace term {
namespace {

using A = MouseReport::Action;

std::string X10(int code, int column, int row) {
  return std::string("\x1b[M") + static_cast<char>(code + 32) + static_cast<char>(column + 32) +
         static_cast<char>(row + 32);
}

TEST(MouseReportTest, ReadsTheThreeForms) {
  struct Case {
    std::string bytes;
    MouseReport report;
  } cases[] = {
      {"\x1b[<0;10;5M", {A::kPress, MouseReport::kLeft, 10, 5}},
      {"\x1b[<2;80;25M", {A::kPress, MouseReport::kRight, 80, 25}},
      {"\x1b[<0;10;5m", {A::kRelease, MouseReport::kLeft, 10, 5}},
      {"\x1b[<35;1;1M", {A::kMotion, MouseReport::kNone, 1, 1}},  // any-motion, no button
      {"\x1b[<32;4;2M", {A::kMotion, MouseReport::kLeft, 4, 2}},  // drag
      {"\x1b[<64;3;3M", {A::kWheel, MouseReport::kNone, 3, 3}},
      {"\x1b[<16;200;100M", {A::kPress, MouseReport::kLeft, 200, 100}},  // ctrl held
      {X10(0, 10, 5), {A::kPress, MouseReport::kLeft, 10, 5}},
      {X10(3, 10, 5), {A::kRelease, MouseReport::kNone, 10, 5}},
      {X10(35, 7, 8), {A::kMotion, MouseReport::kNone, 7, 8}},
      {"\x1b[34;20;4M", {A::kPress, MouseReport::kRight, 20, 4}},  // urxvt
  };
  for (const Case& c : cases) {
    MouseParse p = ParseMouseReport(c.bytes + "tail");
    ASSERT_EQ(p.status, MouseParse::Status::kReport) << c.bytes;
    EXPECT_EQ(p.length, c.bytes.size()) << c.bytes;
    EXPECT_EQ(p.report, c.report) << c.bytes;
  }
}

TEST(MouseReportTest, TellsKeysFragmentsAndJunkApart) {
  struct Case {
    std::string bytes;
    MouseParse::Status status;
    size_t length;
  } cases[] = {
      {"\x1b[A", MouseParse::Status::kNotMouse, 0},
      {"\x1b[5~", MouseParse::Status::kNotMouse, 0},
      {"\x1b[1;2H", MouseParse::Status::kNotMouse, 0},
      {"abc", MouseParse::Status::kNotMouse, 0},
      {"\x1b", MouseParse::Status::kIncomplete, 0},
      {"\x1b[<0;10", MouseParse::Status::kIncomplete, 0},
      {"\x1b[M", MouseParse::Status::kIncomplete, 0},
      {"\x1b[<0;0;5Mx", MouseParse::Status::kJunk, 9},               // column 0
      {"\x1b[<0;5Mx", MouseParse::Status::kJunk, 7},                 // two numbers
      {"\x1b[<0;1234567;5Mx", MouseParse::Status::kJunk, 15},        // too long
      {std::string("\x1b[M \x20!x"), MouseParse::Status::kJunk, 6},  // X10 column 0
  };
  for (const Case& c : cases) {
    MouseParse p = ParseMouseReport(c.bytes);
    EXPECT_EQ(p.status, c.status) << c.bytes;
    EXPECT_EQ(p.length, c.length) << c.bytes;
  }
}

TEST(MouseReportTest, DrivesTheMachineMouseAtCellCentres) {
  pc98::MouseDriver mouse(true);
  mouse.SetScreenSize(640, 400);
  const pc98::ScreenGeometry& g = pc98::kNormalScreen;

  ApplyMouseReport({A::kMotion, MouseReport::kNone, 10, 5}, g, mouse);
  EXPECT_EQ(mouse.x(), 9 * 8 + 4);
  EXPECT_EQ(mouse.y(), 4 * 16 + 8);
  EXPECT_FALSE(mouse.down(0));

  // Beyond the text screen (a bigger terminal): the nearest cell.
  ApplyMouseReport({A::kMotion, MouseReport::kNone, 120, 40}, g, mouse);
  EXPECT_EQ(mouse.x(), 79 * 8 + 4);
  EXPECT_EQ(mouse.y(), 24 * 16 + 8);

  // Press and release reach the driver's counters; the middle button does not.
  ApplyMouseReport({A::kPress, MouseReport::kLeft, 1, 1}, g, mouse);
  ApplyMouseReport({A::kPress, MouseReport::kMiddle, 1, 1}, g, mouse);
  EXPECT_TRUE(mouse.down(0));
  ApplyMouseReport({A::kRelease, MouseReport::kLeft, 2, 1}, g, mouse);
  pc98::MouseRegs presses = mouse.Int33({5, 0, 0, 0});
  pc98::MouseRegs releases = mouse.Int33({6, 0, 0, 0});
  EXPECT_EQ(presses.bx, 1);
  EXPECT_EQ(releases.bx, 1);
  EXPECT_EQ(releases.cx, 8 + 4);

  // An X10 release names no button: both come up.
  ApplyMouseReport({A::kPress, MouseReport::kLeft, 1, 1}, g, mouse);
  ApplyMouseReport({A::kPress, MouseReport::kRight, 1, 1}, g, mouse);
  ApplyMouseReport({A::kRelease, MouseReport::kNone, 1, 1}, g, mouse);
  EXPECT_FALSE(mouse.down(0));
  EXPECT_FALSE(mouse.down(1));

  // The high-resolution screen has bigger cells.
  pc98::MouseDriver hires(true);
  hires.SetScreenSize(1120, 750);
  ApplyMouseReport({A::kMotion, MouseReport::kNone, 80, 31}, pc98::kHiResScreen, hires);
  EXPECT_EQ(hires.x(), 79 * 14 + 7);
  EXPECT_EQ(hires.y(), 30 * 24 + 12);
}

}  // namespace
}  // namespace term
