#ifndef HOST_HOST_RUNNER_H_
#define HOST_HOST_RUNNER_H_

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "graph/graph_display.h"
#include "host/host_commands.h"
#include "pc98/input_source.h"
#include "pc98/io_faults.h"

namespace pc98 {
class Machine;
}

namespace host {

// Status of kxhost's own failures.
constexpr int kFailureStatus = 125;

// Everything kxhost was told, as plain data.
struct HostSetup {
  bool hiRes = false;
  bool mouseDriver = true;
  std::vector<std::pair<char, std::filesystem::path>> drives;  // A: defaults to the folder we run in
  std::string cwd;      // DOS path (UTF-8); "" is A:\ .
  std::string workDir;  // DOS path (UTF-8); "" is the current DOS directory
  std::optional<std::filesystem::path> statePath;
  std::vector<HostCommand> commands;
  // The interactive screen's keys, mouse and display; with it the machine
  // runs in real time.
  pc98::InputSource* terminal = nullptr;
  // Where the interactive screen's "Plot" draws the graph; none without a
  // terminal.
  graph::GraphDisplay* graphDisplay = nullptr;
  // Injected for tests (kxhost --fault): the machine's file faults, and the
  // bytes that still fit on the disk when the state file is saved.
  pc98::IoFaults faults;
  std::optional<uint64_t> stateRoom;
};

// One host life on a fresh machine: loads the state, runs the commands,
// saves the state. Answers the exit status: the last add-in's exit code,
// or kFailureStatus with one "kxhost: ..." line on `err`.
int RunHost(const HostSetup& setup, std::ostream& out, std::ostream& err);
// The same on the caller's machine, made with the setup's options and
// with no program running (the fuzz targets give many lives one machine).
int RunHost(pc98::Machine& machine, const HostSetup& setup, std::ostream& out, std::ostream& err);

}  // namespace host

#endif  // HOST_HOST_RUNNER_H_
