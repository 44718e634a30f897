#include "term/graph_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "term/screen_painter.h"

namespace term {
namespace {

struct Recorder : Surface {
  void Put(int row, int column, const ScreenCell& cell) override { puts.push_back({row, column, cell}); }
  struct Put {
    int row, column;
    ScreenCell cell;
  };
  std::vector<struct Put> puts;
};

// Two rows of four: a braille dot pair in the first plot's colour, an axis
// label, and a double-width legend glyph with its right half.
graph::GraphView SmallGraph() {
  graph::GraphView g;
  g.columns = 4;
  g.rows = 2;
  g.cells.resize(8);
  g.cells[1] = {"\u2847", 6, 1};  // ⡇
  g.cells[4] = {"1", 7, 1};
  g.cells[5] = {"\u5b9f", 2, 2};  // 実
  g.cells[6] = {" ", 2, 0};
  return g;
}

TEST(GraphCellsTest, GraphCellsPaintInTheirColoursAndWideGlyphsOnce) {
  const std::vector<ScreenCell> cells = GraphScreenCells(SmallGraph());
  ASSERT_EQ(cells.size(), 8u);
  ScreenPainter painter;
  Recorder r;
  // The right half of 実 is drawn with its left cell.
  EXPECT_EQ(painter.Paint(cells, 4, r), 7);
  auto at = [&r](int row, int column) -> const ScreenCell* {
    for (const auto& p : r.puts) {
      if (p.row == row && p.column == column) return &p.cell;
    }
    return nullptr;
  };
  ASSERT_NE(at(0, 1), nullptr);
  EXPECT_EQ(at(0, 1)->glyph, "\u2847");
  EXPECT_EQ(at(0, 1)->style.color, kYellow);
  ASSERT_NE(at(1, 1), nullptr);
  EXPECT_EQ(at(1, 1)->glyph, "\u5b9f");
  EXPECT_EQ(at(1, 1)->span, 2);
  EXPECT_EQ(at(1, 1)->style.color, kRed);
  EXPECT_EQ(at(1, 2), nullptr);
  EXPECT_EQ(at(1, 0)->style.color, kWhite);

  // The same graph again costs nothing; one changed dot, one cell.
  r.puts.clear();
  EXPECT_EQ(painter.Paint(cells, 4, r), 0);
  graph::GraphView g = SmallGraph();
  g.cells[1].glyph = "\u28ff";
  EXPECT_EQ(painter.Paint(GraphScreenCells(g), 4, r), 1);
  EXPECT_EQ(r.puts.at(0).cell.glyph, "\u28ff");
}

}  // namespace
}  // namespace term
