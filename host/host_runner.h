#ifndef HOST_HOST_RUNNER_H_
#define HOST_HOST_RUNNER_H_

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "graph/graph_display.h"
#include "host/help_board.h"
#include "host/host_commands.h"
#include "pc98/input_source.h"
#include "pc98/io_faults.h"
#include "state/state_lock.h"
#include "util/status.h"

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
  // How long to wait for a state another host life holds.
  double stateWaitSeconds = 10;
  std::vector<HostCommand> commands;
  std::vector<int> batchLines;  // a batch: each command's line (all or nothing)
  // The interactive screen's keys, mouse and display; with it the machine
  // runs in real time.
  pc98::InputSource* terminal = nullptr;
  // Where the interactive screen's "Plot" draws the graph; none without a
  // terminal.
  graph::GraphDisplay* graphDisplay = nullptr;
  // Where the interactive screen puts its English help line.
  HelpBoard* help = nullptr;
  // Told how far a long plot or fit has read (a line on a terminal).
  graph::Progress* progress = nullptr;
  // Injected for tests (kxhost --fault): the machine's file faults, and the
  // bytes that still fit on the disk when the state file is saved.
  pc98::IoFaults faults;
  std::optional<uint64_t> stateRoom;
  bool stopInStateSave = false;  // SIGSTOP once the state's temporary file is written
};

// A host life's hold on its state file from load to save: the file a link
// leads to (the lock, the temporary files and the save are beside it) and
// the lock.
struct HeldState {
  std::filesystem::path path;
  state::StateLock lock;
};

// Takes the state `setup` names (nothing when it names none), waiting for
// another holder as long as it says; fails naming the holder.
util::Result<std::optional<HeldState>> HoldState(const HostSetup& setup);

// One host life on a fresh machine: holds and loads the state (or takes
// over `held`, already taken by HoldState), runs the commands, saves the
// state (SIGHUP, SIGINT and SIGTERM wait for the save) and lets it go.
// Answers the exit status: the last add-in's exit code, or kFailureStatus
// with one "kxhost: ..." line on `err`.
int RunHost(const HostSetup& setup, std::ostream& out, std::ostream& err,
            std::optional<HeldState> held = std::nullopt);
// The same on the caller's machine, made with the setup's options and
// with no program running (the fuzz targets give many lives one machine).
int RunHost(pc98::Machine& machine, const HostSetup& setup, std::ostream& out, std::ostream& err,
            std::optional<HeldState> held = std::nullopt);

}  // namespace host

#endif  // HOST_HOST_RUNNER_H_
