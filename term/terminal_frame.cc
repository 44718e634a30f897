#include "term/terminal_frame.h"

#include <algorithm>

#include "term/text_wrap.h"

namespace term {
namespace {

constexpr CellStyle kMarkStyle{kWhite, true, false, false};

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// What a row of the screen reads, trailing blanks removed.
std::string RowText(const ScreenImage& screen, int row) {
  std::string text;
  const ScreenCell* cells = screen.cells->data() + static_cast<size_t>((row - 1) * screen.columns);
  for (int c = 0; c < screen.columns; ++c) {
    if (cells[c].span > 0) text += cells[c].glyph;
  }
  return TrimRight(std::move(text));
}

// Writes `cells` into a row from its first column on, as far as it goes.
void PutLine(TerminalFrame& frame, int row, const std::vector<ScreenCell>& cells) {
  for (int c = 0; c < frame.columns && c < static_cast<int>(cells.size()); ++c) {
    // A double-width character whose right half falls off the row.
    if (cells[static_cast<size_t>(c)].span == 2 && c + 1 >= frame.columns) break;
    frame.at(row, c) = cells[static_cast<size_t>(c)];
  }
}

void ClearRow(TerminalFrame& frame, int row) {
  for (int c = 0; c < frame.columns; ++c) frame.at(row, c) = ScreenCell{};
}

// The screen's rows from `top` into the frame's first `view` rows.
void CopyScreen(const ScreenImage& screen, int top, int view, TerminalFrame& frame) {
  const int width = std::min(frame.columns, screen.columns);
  for (int r = 0; r < view; ++r) {
    const ScreenCell* row = screen.cells->data() + static_cast<size_t>((top - 1 + r) * screen.columns);
    for (int c = 0; c < width; ++c) {
      const bool cutHalf = row[c].span == 2 && c + 1 >= width;
      frame.at(r, c) = cutHalf ? ScreenCell{" ", 1, row[c].style} : row[c];
    }
  }
}

void MarkHiddenRows(const ScreenImage& screen, int top, int view, TerminalFrame& frame) {
  const int column = frame.columns > screen.columns ? screen.columns : screen.columns - 1;
  auto mark = [&](int row, std::string_view glyph) {
    ScreenCell& cell = frame.at(row, column);
    // A double-width character under the mark gives up its half.
    if (cell.span == 0 && column > 0) frame.at(row, column - 1) = ScreenCell{" ", 1, frame.at(row, column - 1).style};
    if (cell.span == 2 && column + 1 < frame.columns) frame.at(row, column + 1) = ScreenCell{};
    cell = ScreenCell{std::string(glyph), 1, kMarkStyle};
  };
  if (top > 1) mark(0, kRowsAbove);
  if (top + view - 1 < screen.rows) mark(view - 1, kRowsBelow);
}

// The whole status line over the screen's last row and the rows below it,
// when that row holds only its start. Answers the rows it took below.
int ExtendStatus(const ScreenImage& screen, int view, const std::string& status, TerminalFrame& frame) {
  const std::string whole = TrimRight(status);
  const std::string shown = RowText(screen, screen.rows);
  // Anything else over the row (a window) leaves it as it is.
  if (shown.empty() || whole == shown || whole.compare(0, shown.size(), shown) != 0) return 0;
  const std::vector<std::string> lines = WrapWords(whole, frame.columns);
  const int room = 1 + frame.rows - view;
  if (lines.empty() || static_cast<int>(lines.size()) > room) return 0;
  const CellStyle style = (*screen.cells)[static_cast<size_t>((screen.rows - 1) * screen.columns)].style;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int row = view - 1 + static_cast<int>(i);
    ClearRow(frame, row);
    PutLine(frame, row, TextCells(lines[i], style));
  }
  return static_cast<int>(lines.size()) - 1;
}

}  // namespace

std::vector<ScreenCell> TextCells(std::string_view utf8, CellStyle style) {
  std::vector<ScreenCell> cells;
  for (const TextChar& c : TerminalChars(utf8)) {
    if (c.width == 0) {
      // A combining mark goes with the character before it.
      if (!cells.empty()) (cells.back().span == 0 ? cells[cells.size() - 2] : cells.back()).glyph += c.bytes;
      continue;
    }
    cells.push_back(ScreenCell{c.bytes, static_cast<uint8_t>(c.width == 2 ? 2 : 1), style});
    if (c.width == 2) cells.push_back(ScreenCell{"", 0, style});
  }
  return cells;
}

TerminalFrame ComposeFrame(const ScreenImage& screen, int top, int columns, int rows, const TerminalNotes& notes) {
  TerminalFrame frame{columns, rows, std::vector<ScreenCell>(static_cast<size_t>(columns * rows))};
  const int view = std::min(rows, screen.rows);
  if (view <= 0 || columns <= 0) return frame;
  top = std::clamp(top, 1, screen.rows - view + 1);
  CopyScreen(screen, top, view, frame);
  MarkHiddenRows(screen, top, view, frame);

  int next = view;  // the first row below the screen that is free
  if (top + view - 1 == screen.rows && !notes.status.empty()) {
    next += ExtendStatus(screen, view, notes.status, frame);
  }
  for (const std::string& line : WrapWords(notes.help, columns)) {
    if (next >= rows) break;
    PutLine(frame, next++, TextCells(line, CellStyle{}));
  }
  return frame;
}

TerminalFrame EnlargeRequest(int needColumns, int needRows, int columns, int rows) {
  TerminalFrame frame{columns, rows, std::vector<ScreenCell>(static_cast<size_t>(std::max(columns * rows, 0)))};
  const std::string size = std::to_string(needColumns) + " x " + std::to_string(needRows);
  std::vector<std::string> lines = WrapWords("Please enlarge the terminal to " + size + " (now " +
                                                 std::to_string(columns) + " x " + std::to_string(rows) + ").",
                                             columns);
  for (std::string& l : WrapWords("端末を " + size + " 以上に広げてください。", columns)) lines.push_back(std::move(l));
  for (int r = 0; r < rows && r < static_cast<int>(lines.size()); ++r) {
    PutLine(frame, r, TextCells(lines[static_cast<size_t>(r)], CellStyle{}));
  }
  return frame;
}

}  // namespace term
