#include "pc98/mouse_driver.h"

#include <gtest/gtest.h>

namespace pc98 {
namespace {

MouseRegs Call(MouseDriver& d, uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) { return d.Int33({ax, 0, cx, dx}); }

TEST(MouseDriverTest, PressAndReleaseCountsAreEmptiedByTheirOwnQuery) {
  MouseDriver d(true);
  d.SetButton(0, true);
  d.SetButton(0, false);
  d.SetButton(0, true);
  d.SetButton(1, true);
  d.SetButton(1, true);  // still down: not a second press

  MouseRegs left = Call(d, 5);
  EXPECT_EQ(left.bx, 2);
  EXPECT_EQ(left.ax & 1, 1) << "left is down";
  EXPECT_EQ(Call(d, 5).bx, 0) << "emptied by the query";
  EXPECT_EQ(Call(d, 6).bx, 1) << "releases are counted apart";
  EXPECT_EQ(Call(d, 6).bx, 0);

  EXPECT_EQ(Call(d, 8).bx, 0);
  EXPECT_EQ(Call(d, 7).bx, 1) << "a release query leaves the presses";
  d.SetButton(1, false);
  MouseRegs right = Call(d, 8);
  EXPECT_EQ(right.bx, 1);
  EXPECT_EQ(right.ax & 1, 0);
}

TEST(MouseDriverTest, StateAndPositionClippedToTheRanges) {
  MouseDriver d(true);
  d.SetScreenSize(640, 400);
  struct Case {
    int x, y, wantX, wantY;
  };
  for (Case c : {Case{100, 50, 100, 50}, Case{-5, 500, 0, 399}, Case{700, -1, 639, 0}}) {
    d.MoveTo(c.x, c.y);
    MouseRegs s = Call(d, 3);
    EXPECT_EQ(s.cx, c.wantX);
    EXPECT_EQ(s.dx, c.wantY);
  }
  Call(d, 0x10, 200, 100);  // given the wrong way round
  Call(d, 0x11, 10, 20);
  EXPECT_EQ(d.x(), 200);
  EXPECT_EQ(d.y(), 10);
  Call(d, 4, 50, 0xFFFF);  // a negative y
  EXPECT_EQ(d.x(), 100);
  EXPECT_EQ(d.y(), 10);
  d.SetButton(0, true);
  d.SetButton(1, true);
  MouseRegs s = Call(d, 3);
  EXPECT_EQ(s.ax & 1, 1);
  EXPECT_EQ(s.bx & 1, 1);
}

TEST(MouseDriverTest, ResetRestoresTheScreenRangesHidesAndEmpties) {
  MouseDriver d(true);
  d.SetScreenSize(1120, 750);
  Call(d, 1);
  EXPECT_TRUE(d.pointerShown());
  Call(d, 0x10, 0, 99);
  d.SetButton(0, true);
  MouseRegs r = Call(d, 0);
  EXPECT_EQ(r.ax & 1, 1) << "a driver is present";
  EXPECT_FALSE(d.pointerShown());
  EXPECT_EQ(Call(d, 5).bx, 0);
  d.MoveTo(5000, 5000);
  EXPECT_EQ(d.x(), 1119);
  EXPECT_EQ(d.y(), 749);
  Call(d, 1);
  Call(d, 2);
  EXPECT_FALSE(d.pointerShown());
}

TEST(MouseDriverTest, WithoutADriverRegistersComeBackUnchanged) {
  MouseDriver d(false);
  d.SetButton(0, true);
  for (uint16_t ax : {0x00, 0x03, 0x05, 0x10}) {
    MouseRegs in{ax, 0x1111, 0x2222, 0x3333};
    MouseRegs out = d.Int33(in);
    EXPECT_EQ(out.ax, in.ax);
    EXPECT_EQ(out.bx, in.bx);
    EXPECT_EQ(out.cx, in.cx);
    EXPECT_EQ(out.dx, in.dx);
  }
}

}  // namespace
}  // namespace pc98
