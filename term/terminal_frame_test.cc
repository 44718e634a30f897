#include "term/terminal_frame.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "term/text_wrap.h"

namespace term {
namespace {

constexpr CellStyle kStatusStyle{kCyan, true, false, false};

// An 80 x 25 screen whose rows say "row N" and whose last row is `status`.
class TerminalFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    SetRows("");
  }
  void SetRows(const std::string& status) {
    cells_.assign(80 * 25, ScreenCell{});
    for (int r = 1; r <= 25; ++r) {
      const bool last = r == 25;
      Write(r, last ? status : "row " + std::to_string(r), last ? kStatusStyle : CellStyle{});
    }
  }
  void Write(int row, const std::string& text, CellStyle style) {
    std::vector<ScreenCell> line = TextCells(text, style);
    for (size_t c = 0; c < line.size() && c < 80; ++c) cells_[static_cast<size_t>((row - 1) * 80) + c] = line[c];
  }
  ScreenImage Image() const { return {&cells_, 80, 25}; }

  std::vector<ScreenCell> cells_;
};

// A row of the frame as text, trailing blanks removed.
std::string Row(const TerminalFrame& f, int row) {
  std::string s;
  for (int c = 0; c < f.columns; ++c) {
    if (f.at(row, c).span > 0) s += f.at(row, c).glyph;
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST_F(TerminalFrameTest, AViewportShowsItsRowsAndMarksTheHiddenOnes) {
  struct Case {
    const char* name;
    int top, columns, rows;
    std::string first, last;  // the frame's first and last rows
    int markColumn;
    bool above, below;
  } cases[] = {
      {"the last row hidden", 1, 80, 24, "row 1", "row 24", 79, false, true},
      {"the first row hidden", 2, 80, 24, "row 2", "", 79, true, false},
      {"beside the screen when wider", 2, 120, 24, "row 2", "", 80, true, false},
      {"a short high-resolution terminal", 1, 80, 20, "row 1", "row 20", 79, false, true},
      {"room for it all", 5, 80, 25, "row 1", "", 79, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TerminalFrame f = ComposeFrame(Image(), c.top, c.columns, c.rows, {});
    ASSERT_EQ(f.cells.size(), static_cast<size_t>(c.columns * c.rows));
    EXPECT_EQ(Row(f, 0).substr(0, c.first.size()), c.first);
    std::string last = Row(f, c.rows - 1);
    if (c.below) last = last.substr(0, last.rfind(kRowsBelow));
    while (!last.empty() && last.back() == ' ') last.pop_back();
    EXPECT_EQ(last, c.last);
    EXPECT_EQ(f.at(0, c.markColumn).glyph == kRowsAbove, c.above);
    EXPECT_EQ(f.at(c.rows - 1, c.markColumn).glyph == kRowsBelow, c.below);
    if (c.above) {
      EXPECT_TRUE(f.at(0, c.markColumn).style.reverse);
    }
  }
}

TEST_F(TerminalFrameTest, TheWholeStatusLineGoesOverItsRowWhereThereIsRoom) {
  const std::string whole =
      " fit 1 poly4: fitKind 4, coefficients 1.00196 2.01311 -0.309581 0.0118135 -9.93717e-05, "
      "r 0.999161, 200 points   Work directory: A:\\";
  SetRows(whole.substr(0, 79));
  const TerminalNotes notes{whole, "Up/Down choose a data file, Enter or F10 the menu bar"};

  // 120 columns: the status row holds 120 of it, the rest and the help below.
  TerminalFrame wide = ComposeFrame(Image(), 1, 120, 40, notes);
  EXPECT_EQ(Row(wide, 24) + " " + Row(wide, 25), whole);
  EXPECT_NE(Row(wide, 24).find("r 0.999161, 200 points"), std::string::npos) << Row(wide, 24);
  EXPECT_EQ(wide.at(24, 100).style, kStatusStyle);
  EXPECT_EQ(Row(wide, 26), notes.help);
  EXPECT_EQ(Row(wide, 23), "row 24");

  // One row to spare, as the 80-column status needs two: over and below.
  TerminalFrame two = ComposeFrame(Image(), 1, 80, 26, {whole.substr(0, 99), ""});
  EXPECT_EQ(Row(two, 24) + " " + Row(two, 25), whole.substr(0, 99));

  // No room for it whole: the row as the host drew it, and no help.
  for (auto [columns, rows, top] : {std::tuple{80, 25, 1}, {80, 24, 2}, {90, 24, 2}}) {
    TerminalFrame f = ComposeFrame(Image(), top, columns, rows, notes);
    EXPECT_EQ(Row(f, rows - 1), whole.substr(0, 79)) << columns << " x " << rows;
  }
  // A terminal row wider than it all: the row as the host drew it too
  // when the status row is not in the viewport.
  TerminalFrame hidden = ComposeFrame(Image(), 1, 200, 24, notes);
  EXPECT_EQ(Row(hidden, 23).substr(0, 6), "row 24");
}

TEST_F(TerminalFrameTest, AStatusRowThatShowsSomethingElseIsLeftAsItIs) {
  const std::string whole(100, 'x');
  // A window over its right half, and a status that is not the row's.
  SetRows(whole.substr(0, 50) + "┌──┐");
  EXPECT_EQ(Row(ComposeFrame(Image(), 1, 120, 40, {whole, ""}), 24), whole.substr(0, 50) + "┌──┐");
  SetRows(" Plot: 1 data file(s)");
  EXPECT_EQ(Row(ComposeFrame(Image(), 1, 120, 40, {" CALC: draw", ""}), 24), " Plot: 1 data file(s)");
  // Whole already: nothing to add.
  TerminalFrame f = ComposeFrame(Image(), 1, 120, 40, {" Plot: 1 data file(s)", "help"});
  EXPECT_EQ(Row(f, 25), "help");
}

TEST_F(TerminalFrameTest, TheHelpLineWrapsAtWordsIntoTheRowsToSpare) {
  const std::string help =
      "Up/Down choose a data file, Enter or F10 the menu bar; F File, D Data, P Plot, C Curve, A Axis, "
      "L Legend, R Run an add-in, Q Quit";
  TerminalFrame f = ComposeFrame(Image(), 1, 80, 27, {"", help});
  EXPECT_EQ(Row(f, 25) + " " + Row(f, 26), help);
  EXPECT_EQ(help[Row(f, 25).size()], ' ');  // at a word, not inside one
  // One row: as many words as it holds.
  TerminalFrame one = ComposeFrame(Image(), 1, 80, 26, {"", help});
  EXPECT_EQ(Row(one, 25), Row(f, 25));
  // Japanese keeps its two cells, and a double-width character never
  // hangs over the edge.
  TerminalFrame ja = ComposeFrame(Image(), 1, 81, 26, {"", std::string(79, 'a') + " 端末"});
  EXPECT_EQ(Row(ja, 25), std::string(79, 'a'));
}

TEST_F(TerminalFrameTest, TheRequestToEnlargeIsWrappedAndCutToTheTerminal) {
  struct Case {
    int columns, rows;
    std::vector<std::string> lines;
  } cases[] = {
      {79, 30, {"Please enlarge the terminal to 80 x 24 (now 79 x 30).", "端末を 80 x 24 以上に広げてください。"}},
      {50, 20, {"Please enlarge the terminal to 80 x 24 (now 50 x", "20).", "端末を 80 x 24 以上に広げてください。"}},
      {12, 2, {"Please", "enlarge the"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    const TerminalFrame f = EnlargeRequest(80, 24, c.columns, c.rows);
    for (int r = 0; r < c.rows; ++r) {
      const std::string want = r < static_cast<int>(c.lines.size()) ? c.lines[static_cast<size_t>(r)] : "";
      EXPECT_EQ(Row(f, r), want) << r;
      EXPECT_LE(TextWidth(Row(f, r)), c.columns);
    }
  }
}

}  // namespace
}  // namespace term
