#include "term/terminal_graph.h"

#include "term/curses_api.h"
#include "term/curses_surface.h"
#include "term/graph_cells.h"
#include "term/key_decoder.h"

namespace term {
namespace {

// A resize signal that comes just before the wait is seen by then.
constexpr int kLookMs = 250;

}  // namespace

bool TerminalGraph::Read(int timeoutMs) { return session_.Read(bytes_, timeoutMs); }

bool TerminalGraph::Closes(bool flush) {
  DecodedInput d = DecodeInput(bytes_, flush);
  bytes_.erase(0, d.consumed);
  for (const TermEvent& e : d.events) {
    // Moving the mouse, or letting go of the click that chose the graph,
    // leaves it up; Ctrl+C closes it and is asked about afterwards.
    switch (e.kind) {
      case TermEvent::Kind::kKey: return true;
      case TermEvent::Kind::kInterrupt: input_.Interrupt(); return true;
      case TermEvent::Kind::kMouse:
        if (e.mouse.action == MouseReport::Action::kPress) return true;
        break;
    }
  }
  return false;
}

void TerminalGraph::ShowGraph(const std::function<graph::GraphView(int columns, int rows)>& render) {
  ScreenPainter painter;
  auto draw = [&] {
    const graph::GraphView graph = render(session_.columns(), session_.lines());
    CursesSurface surface(session_.colors());
    painter.Paint(GraphScreenCells(graph), graph.columns, surface);
    wrefresh(stdscr);
  };
  curs_set(0);
  clearok(stdscr, TRUE);
  werase(stdscr);
  draw();
  bytes_.clear();
  // A hang-up closes it too; the host then sees the terminal gone.
  while (!session_.gone()) {
    if (session_.TakeResize()) {
      clearok(stdscr, TRUE);
      werase(stdscr);
      painter.Invalidate();
      draw();
    }
    if (!Read(kLookMs)) continue;
    while (Read(0)) {
    }
    bool closes = Closes(false);
    // The start of a sequence: the rest comes at once, or it was ESC.
    while (!closes && !bytes_.empty()) {
      if (!Read(TerminalInput::kEscapeWaitMs)) {
        closes = Closes(true);
        break;
      }
      while (Read(0)) {
      }
      closes = Closes(false);
    }
    if (closes) break;
  }
  bytes_.clear();
  input_.ScreenLost();
}

}  // namespace term
