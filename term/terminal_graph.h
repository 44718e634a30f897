#ifndef TERM_TERMINAL_GRAPH_H_
#define TERM_TERMINAL_GRAPH_H_

#include <string>

#include "graph/graph_display.h"
#include "term/terminal_input.h"
#include "term/terminal_session.h"

namespace term {

// The host's graph over the whole terminal until a key, a mouse press or
// a hang-up; a change of size draws it anew. Afterwards the machine's
// screen is drawn whole again.
class TerminalGraph : public graph::GraphDisplay {
 public:
  TerminalGraph(TerminalSession& session, TerminalInput& input) : session_(session), input_(input) {}
  void ShowGraph(const std::function<graph::GraphView(int columns, int rows)>& render) override;

 private:
  // Waits up to `timeoutMs` for bytes; false when none came.
  bool Read(int timeoutMs);
  // A key or a button pressed among what has come.
  bool Closes(bool flush);

  TerminalSession& session_;
  TerminalInput& input_;
  std::string bytes_;
};

}  // namespace term

#endif  // TERM_TERMINAL_GRAPH_H_
