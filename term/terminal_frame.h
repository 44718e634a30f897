#ifndef TERM_TERMINAL_FRAME_H_
#define TERM_TERMINAL_FRAME_H_

#include <string>
#include <string_view>
#include <vector>

#include "term/screen_cells.h"

namespace term {

// The machine's screen as cells: `columns` x `rows`, row after row.
struct ScreenImage {
  const std::vector<ScreenCell>* cells = nullptr;
  int columns = 0;
  int rows = 0;
};

// What the terminal writes itself, in UTF-8: the host's whole status line
// (the one its last screen row shows as far as it holds), and the English
// help line. Either may be empty.
struct TerminalNotes {
  std::string status;
  std::string help;
  friend bool operator==(const TerminalNotes&, const TerminalNotes&) = default;
};

// All the terminal shows, cell by cell, `columns` x `rows` of it.
struct TerminalFrame {
  int columns = 0;
  int rows = 0;
  std::vector<ScreenCell> cells;
  ScreenCell& at(int row, int column) { return cells[static_cast<size_t>(row * columns + column)]; }
  const ScreenCell& at(int row, int column) const { return cells[static_cast<size_t>(row * columns + column)]; }
};

// The marks of a viewport's hidden rows.
inline constexpr std::string_view kRowsAbove = "▲", kRowsBelow = "▼";

// The screen top left in a terminal of `columns` x `rows`: from row `top`
// on, as many rows as the terminal has (a viewport; ▲ at the right of its
// first row when rows above are hidden, ▼ at the right of its last when
// rows below are, just right of the screen when the terminal is wider).
// The rows to spare below it hold the notes, wrapped at words to the
// terminal's width: first the rest of the status line, which then begins
// over the screen's own status row in that row's colours, when the row
// shows the start of it but not the whole and the whole fits; then as
// much of the help line as fits, a row after the other.
TerminalFrame ComposeFrame(const ScreenImage& screen, int top, int columns, int rows, const TerminalNotes& notes);

// The request to enlarge the terminal to `needColumns` x `needRows`, in
// English and Japanese, wrapped to the terminal's width and cut to its
// rows.
TerminalFrame EnlargeRequest(int needColumns, int needRows, int columns, int rows);

// Cells of a line of UTF-8 text: a double-width character as its two.
std::vector<ScreenCell> TextCells(std::string_view utf8, CellStyle style);

}  // namespace term

#endif  // TERM_TERMINAL_FRAME_H_
