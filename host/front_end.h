#ifndef HOST_FRONT_END_H_
#define HOST_FRONT_END_H_

#include <functional>
#include <string>

#include "graph/graph_display.h"
#include "graph/progress.h"
#include "host/help_board.h"
#include "pc98/input_source.h"

namespace host {

// What the front ends give one host life, handed to it once. A part is
// there only where a front end gives it: a scripted life has no terminal,
// and kxhost says how far a read has come or why it waits only to a
// person.
struct FrontEnd {
  // The keys and mouse of the interactive screen (and of a run typed at
  // the terminal); with it the machine runs in real time.
  pc98::InputSource* terminal = nullptr;
  // Where the interactive screen's Plot draws the graph.
  graph::GraphDisplay* graph = nullptr;
  // Where the interactive screen puts its English help line and whole
  // status line.
  HelpBoard* help = nullptr;
  // Told how far a long plot or fit has read.
  graph::Progress* progress = nullptr;
  // Told, one line without an end, that the life waits for a state another
  // host holds or reads one as last saved.
  std::function<void(const std::string& line)> notice;
};

}  // namespace host

#endif  // HOST_FRONT_END_H_
