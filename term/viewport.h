#ifndef TERM_VIEWPORT_H_
#define TERM_VIEWPORT_H_

namespace term {

// Rows of the machine's screen, from 1: [first, last].
struct RowSpan {
  int first = 0;
  int last = -1;
  bool empty() const { return last < first; }
  friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

// What a terminal with fewer rows than the machine's screen should keep in
// sight. The cursor is the text cursor, shown or not: a program leaves it
// where it works (the line editor, the last item it drew, the host on its
// status line or its bar). The window is the one the program waits in;
// the parent the one a pull-down hangs from (its bar).
struct ViewportWants {
  int cursorRow = 0;  // 0: none
  RowSpan window;
  RowSpan parent;
};

// The first screen row a viewport of `viewRows` of the `screenRows` shows.
// It stands as low as it can, so the last row (the host's status line, the
// function-key line) is in sight, and moves up as little as it must to
// hold the parent, then the window, then the cursor; what comes later wins
// when they do not all fit. The same screen is always shown the same way.
int ViewportTop(int screenRows, int viewRows, const ViewportWants& wants);

}  // namespace term

#endif  // TERM_VIEWPORT_H_
