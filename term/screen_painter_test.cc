#include "term/screen_painter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace term {
namespace {

struct Recorder : Surface {
  struct Put {
    int row, column;
    std::string glyph;
  };
  void Put(int row, int column, const ScreenCell& cell) override { puts.push_back({row, column, cell.glyph}); }
  std::vector<struct Put> puts;
};

std::vector<ScreenCell> Blank() { return std::vector<ScreenCell>(4 * 3); }

TEST(ScreenPainterTest, DrawsEverythingFirstThenOnlyWhatChanged) {
  ScreenPainter painter;
  Recorder r;
  std::vector<ScreenCell> cells = Blank();
  EXPECT_EQ(painter.Paint(cells, 4, r), 12);
  EXPECT_EQ(painter.Paint(cells, 4, r), 0);

  cells[5].glyph = "a";
  cells[6].style.reverse = true;
  r.puts.clear();
  EXPECT_EQ(painter.Paint(cells, 4, r), 2);
  ASSERT_EQ(r.puts.size(), 2u);
  EXPECT_EQ(r.puts[0].row, 1);
  EXPECT_EQ(r.puts[0].column, 1);
  EXPECT_EQ(r.puts[0].glyph, "a");

  painter.Invalidate();
  EXPECT_EQ(painter.Paint(cells, 4, r), 12);
  // A new size (another text mode) is drawn whole.
  EXPECT_EQ(painter.Paint(std::vector<ScreenCell>(4 * 4), 4, r), 16);
}

TEST(ScreenPainterTest, DoubleWidthCharactersAreDrawnFromTheirLeftCell) {
  ScreenPainter painter;
  Recorder r;
  std::vector<ScreenCell> cells = Blank();
  painter.Paint(cells, 4, r);

  cells[1] = {"実", 2, {}};
  cells[2] = {"", 0, {}};
  r.puts.clear();
  painter.Paint(cells, 4, r);
  ASSERT_EQ(r.puts.size(), 1u);
  EXPECT_EQ(r.puts[0].column, 1);
  EXPECT_EQ(r.puts[0].glyph, "実");

  // Narrow again: both halves are drawn anew.
  cells[1] = {"a", 1, {}};
  cells[2] = {"b", 1, {}};
  r.puts.clear();
  painter.Paint(cells, 4, r);
  EXPECT_EQ(r.puts.size(), 2u);
}

}  // namespace
}  // namespace term
