#include "term/viewport.h"

#include <gtest/gtest.h>

namespace term {
namespace {

TEST(ViewportTest, StandsLowAndMovesUpAsLittleAsItMustForParentWindowAndCursor) {
  struct Case {
    const char* name;
    int screenRows, viewRows;
    ViewportWants wants;
    int top;
  } cases[] = {
      {"room for all", 25, 25, {25, {1, 1}, {}}, 1},
      {"nothing wanted: the last row in sight", 25, 24, {}, 2},
      {"the status line's cursor", 25, 24, {25, {}, {}}, 2},
      {"the bar's cursor", 25, 24, {1, {}, {}}, 1},
      {"the cursor wins over the bar it waits on", 25, 24, {25, {1, 1}, {}}, 2},
      {"a window inside: the last row stays", 25, 24, {4, {3, 5}, {}}, 2},
      {"a pull-down brings its bar", 25, 24, {10, {3, 11}, {1, 1}}, 1},
      {"a window at the top", 25, 24, {0, {1, 10}, {}}, 1},
      {"the window wins over its parent", 25, 24, {0, {2, 25}, {1, 1}}, 2},
      {"the cursor wins over the window", 25, 24, {1, {2, 25}, {}}, 1},
      {"a window taller than the view: its top", 31, 24, {0, {2, 30}, {}}, 2},
      {"then the cursor in it", 31, 24, {30, {2, 30}, {}}, 7},
      {"a window past the screen is cut to it", 25, 24, {1, {0, 1}, {}}, 1},
      {"high resolution, a short terminal", 31, 24, {}, 8},
      {"high resolution, a pull-down", 31, 24, {5, {3, 11}, {1, 1}}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ViewportTop(c.screenRows, c.viewRows, c.wants), c.top) << c.name;
  }
}

}  // namespace
}  // namespace term
