#ifndef HOST_HOST_RUNNER_H_
#define HOST_HOST_RUNNER_H_

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/front_end.h"
#include "host/host_commands.h"
#include "pc98/io_faults.h"
#include "state/state_lock.h"
#include "util/status.h"

namespace pc98 {
class Machine;
}

namespace host {

// Status of kxhost's own failures.
constexpr int kFailureStatus = 125;
// Status of a life a person interrupted (Ctrl+C at the quit question): as
// a shell reports a command that SIGINT ended.
constexpr int kInterruptStatus = 130;

// Everything kxhost was told, as plain data.
struct HostSetup {
  bool hiRes = false;
  bool mouseDriver = true;
  std::vector<std::pair<char, std::filesystem::path>> drives;  // A: defaults to the folder we run in
  std::string cwd;                                             // DOS path (UTF-8); "" is A:\ .
  std::string workDir;                                         // DOS path (UTF-8); "" is the current DOS directory
  std::optional<std::filesystem::path> statePath;
  // How long to wait for a state another host life holds.
  double stateWaitSeconds = 10;
  std::vector<HostCommand> commands;
  std::vector<int> batchLines;  // a batch: each command's line (all or nothing)
  // Injected for tests (kxhost --fault): the machine's file faults (also
  // the room on the disk for every file kxhost writes but the state), and
  // the bytes that still fit on the disk when the state file is saved.
  pc98::IoFaults faults;
  std::optional<uint64_t> stateRoom;
  bool stopInStateSave = false;  // SIGSTOP once the state's work file is written
};

// Whether a life of `commands` may change the state: every command but
// dump, plot, screen, save and exit may. No command at all is the
// interactive host, which may.
bool MayChangeState(const std::vector<HostCommand>& commands);

// A host life's hold on its state file from load to save: the file a link
// leads to (the lock, the work files and the save are beside it) and the
// lock, which a life that only reads the state does not take.
struct HeldState {
  std::filesystem::path path;
  state::StateLock lock;
};

// Takes the state `setup` names (nothing when it names none). For
// commands that may change it: refused when the state or its folder is
// read-only, else locked, waiting for another holder as long as it says
// (and saying so to `notice`); fails naming the holder. For commands that
// only read it: nothing is taken, and `notice` hears of a holder.
util::Result<std::optional<HeldState>> HoldState(const HostSetup& setup,
                                                 const std::function<void(const std::string&)>& notice);

// How a host life ended: the exit status (the last add-in's exit code,
// kFailureStatus, or kInterruptStatus) and, unless it did its work, the
// one line that says why not, for kxhost to print.
struct HostEnd {
  int status = 0;
  util::Status failure;
  bool interrupted = false;  // by a person, at the quit question: as SIGINT ends a process
};

// One host life on a fresh machine: holds and loads the state (or takes
// over `held`, already taken by HoldState), runs the commands with what
// `frontEnd` gives, saves the state when it changed (or is new), with
// SIGHUP, SIGINT and SIGTERM waiting for the save, and lets it go; a life
// that only reads the state never writes it. Dumps, screens and the
// commands' lines go to `out`.
HostEnd RunHost(const HostSetup& setup, const FrontEnd& frontEnd, std::ostream& out,
                std::optional<HeldState> held = std::nullopt);
// The same on the caller's machine, made with the setup's options and
// with no program running (the fuzz targets give many lives one machine).
HostEnd RunHost(pc98::Machine& machine, const HostSetup& setup, const FrontEnd& frontEnd, std::ostream& out,
                std::optional<HeldState> held = std::nullopt);

}  // namespace host

#endif  // HOST_HOST_RUNNER_H_
