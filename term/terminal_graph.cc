#include "term/terminal_graph.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "pc98/machine.h"
#include "term/curses_api.h"
#include "term/curses_surface.h"
#include "term/graph_cells.h"
#include "term/key_decoder.h"

namespace term {
namespace {

// A resize signal that comes just before the wait is seen by then.
constexpr int kLookMs = 250;

}  // namespace

bool TerminalGraph::Read(int timeoutMs) {
  struct pollfd p{session_.inputFd(), POLLIN, 0};
  const int r = poll(&p, 1, timeoutMs);
  if (r <= 0) return false;  // nothing, or a signal (a resize)
  if (p.revents & POLLIN) {
    char buf[256];
    const ssize_t n = ::read(session_.inputFd(), buf, sizeof buf);
    if (n > 0) {
      bytes_.append(buf, static_cast<size_t>(n));
      return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  }
  throw pc98::MachineFault(pc98::FaultKind::kInputExhausted, "the terminal has gone");
}

bool TerminalGraph::Closes(bool flush) {
  DecodedInput d = DecodeInput(bytes_, flush);
  bytes_.erase(0, d.consumed);
  for (const TermEvent& e : d.events) {
    // Moving the mouse, or letting go of the click that chose the graph,
    // leaves it up.
    if (e.kind == TermEvent::Kind::kKey) return true;
    if (e.mouse.action == MouseReport::Action::kPress) return true;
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
  for (;;) {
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
