#include "host/host_runner.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <sstream>
#include <type_traits>
#include <variant>

#include "host/add_ins.h"
#include "host/host_program.h"
#include "pc98/machine.h"
#include "pc98/sjis.h"
#include "state/state_file.h"
#include "state/state_lock.h"
#include "util/deferred_signals.h"
#include "util/escape_text.h"
#include "util/safe_file.h"
#include "util/shift_jis.h"

namespace host {
namespace {

HostEnd Fail(util::Status why) { return {kFailureStatus, std::move(why)}; }

// A life that failed puts back the files its batch wrote.
std::string WithUndo(HostOutcome& outcome, std::string why) {
  if (util::Status undone = outcome.written.Undo(); !undone.ok()) why += "; " + undone.message();
  return why;
}

// Drive letter and the rest of a DOS path ("B:\SUB" -> 1, "\SUB").
int DriveOf(std::string& path, int current) {
  if (path.size() >= 2 && path[1] == ':') {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    path.erase(0, 2);
    return c >= 'A' && c <= 'Z' ? c - 'A' : -1;
  }
  return current;
}

// Maps the drives and sets the current directory.
util::Status SetUpFiles(pc98::DosFiles& files, const HostSetup& setup) {
  bool driveA = false;
  for (const auto& [letter, dir] : setup.drives) {
    char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    driveA = driveA || up == 'A';
    if (up < 'A' || up > 'Z') {
      return util::Status::Error("--drive " + util::SpelledForTerminal(std::string(1, letter)) +
                                 "=: not a drive letter");
    }
    if (!files.MapDrive(up - 'A', dir)) {
      return util::Status::Error("--drive " + std::string(1, up) + "=" + util::SpelledForTerminal(dir.string()) +
                                 ": no such folder");
    }
  }
  if (!driveA) {
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec || !files.MapDrive(0, here)) return util::Status::Error("cannot map drive A: to the current folder");
  }
  std::string cwd = util::Utf8ToCp932(setup.cwd.empty() ? "A:\\" : setup.cwd);
  int drive = DriveOf(cwd, files.CurrentDrive());
  if (drive < 0 || !files.IsMapped(drive)) {
    return util::Status::Error("--cwd " + util::SpelledForTerminal(setup.cwd) + ": no such drive");
  }
  files.SelectDrive(drive);
  if (cwd.empty()) cwd = "\\";
  if (files.ChangeDirectory(cwd) != 0) {
    return util::Status::Error("--cwd " + util::SpelledForTerminal(setup.cwd) + ": no such directory");
  }
  return {};
}

// Who holds a lock, for a message.
std::string Holder(long pid) { return pid > 0 ? "process " + std::to_string(pid) : "another process"; }

}  // namespace

bool MayChangeState(const std::vector<HostCommand>& commands) {
  if (commands.empty()) return true;
  return std::any_of(commands.begin(), commands.end(), [](const HostCommand& command) {
    return std::visit(
        [](const auto& c) {
          using C = std::decay_t<decltype(c)>;
          return !(std::is_same_v<C, DumpCommand> || std::is_same_v<C, graph::PlotCommand> ||
                   std::is_same_v<C, PlotParamFileCommand> || std::is_same_v<C, ConvertCommand> ||
                   std::is_same_v<C, ScreenCommand> || std::is_same_v<C, SaveCommand> ||
                   std::is_same_v<C, ExitCommand>);
        },
        command);
  });
}

util::Result<std::optional<HeldState>> HoldState(const HostSetup& setup,
                                                 const std::function<void(const std::string&)>& notice) {
  if (!setup.statePath) return std::optional<HeldState>();
  util::Result<std::filesystem::path> resolved = state::ResolveStatePath(*setup.statePath);
  if (!resolved) return resolved.status();
  const std::string quoted = util::QuotedForTerminal(resolved->string());
  if (!MayChangeState(setup.commands)) {
    // The save's rename makes the file whole at every moment: no lock.
    if (notice) {
      if (const std::optional<long> holder = state::StateHolder(*resolved)) {
        notice("state file " + quoted + " is held by " + Holder(*holder) + "; this reads it as last saved");
      }
    }
    return std::optional<HeldState>(HeldState{*resolved, state::StateLock()});
  }
  if (util::Status writable = state::CheckStateWritable(*resolved); !writable.ok()) {
    return util::Status::Error(writable.message() + ": only dump, plot, save, convert and screen may use it");
  }
  const double waitMs = std::clamp(setup.stateWaitSeconds, 0.0, 1e9) * 1000.0;
  std::function<void(long)> waiting;
  if (notice) {
    waiting = [&](long holder) {
      std::ostringstream line;
      line << "state file " << quoted << " is held by " << Holder(holder) << "; waiting up to "
           << setup.stateWaitSeconds << " s (--wait)";
      notice(line.str());
    };
  }
  util::Result<state::StateLock> taken =
      state::StateLock::Take(*resolved, std::chrono::milliseconds(static_cast<int64_t>(waitMs)), waiting);
  if (!taken) return taken.status();
  return std::optional<HeldState>(HeldState{*resolved, std::move(taken).value()});
}

HostEnd RunHost(const HostSetup& setup, const FrontEnd& frontEnd, std::ostream& out, std::optional<HeldState> held) {
  pc98::MachineOptions options;
  options.hiRes = setup.hiRes;
  options.mouseDriver = setup.mouseDriver;
  options.virtualTime = frontEnd.terminal == nullptr;
  pc98::Machine machine(options);
  return RunHost(machine, setup, frontEnd, out, std::move(held));
}

HostEnd RunHost(pc98::Machine& machine, const HostSetup& setup, const FrontEnd& frontEnd, std::ostream& out,
                std::optional<HeldState> held) {
  machine.files().faults() = setup.faults;

  if (util::Status files = SetUpFiles(machine.files(), setup); !files.ok()) return Fail(files);

  HostConfig config;
  config.hiRes = setup.hiRes;
  config.commands = setup.commands;
  config.batchLines = setup.batchLines;
  if (setup.workDir.empty()) {
    config.workDirectory = machine.files().FullPath("");
  } else {
    config.workDirectory = machine.files().FullPath(util::Utf8ToCp932(setup.workDir));
  }
  if (config.workDirectory.empty() || config.workDirectory.back() != '\\') {
    config.workDirectory += '\\';
  }
  if (config.workDirectory.size() > 79) {
    return Fail(util::Status::Error("--work-dir " + util::SpelledForTerminal(setup.workDir) +
                                    ": longer than the 79 bytes of workDirectory"));
  }

  if (!held) {
    util::Result<std::optional<HeldState>> taken = HoldState(setup, frontEnd.notice);
    if (!taken) return Fail(taken.status());
    held = std::move(taken).value();
  }
  std::optional<std::filesystem::path> statePath;
  state::StateLock lock;
  bool stateIsNew = false;
  if (held) {
    statePath = held->path;
    lock = std::move(held->lock);
    // What a killed save left; a life that only reads the state writes nothing.
    if (lock.held()) util::RemoveLeftWorkFiles(*statePath);
    util::Result<state::StateImage> load = state::LoadStateFile(*statePath);
    if (!load.ok()) return Fail(load.status());
    stateIsNew = !*load;
    if (*load) config.state = std::move(**load);
  }

  HostOutcome outcome;
  RegisterAddIns(machine.processes());
  machine.processes().Register(HostProgram::kName, HostProgram::kImageParagraphs, [&config, &frontEnd, &out, &outcome] {
    return std::make_unique<HostProgram>(config, frontEnd, out, outcome);
  });
  pc98::ExecResult r = machine.processes().Exec(HostProgram::kName, "");
  out.flush();
  // A program's fault is also reported for the host above it; the host
  // itself stopped only when it did not get to its end.
  if (r.faulted && outcome.image.empty()) {
    return Fail(util::Status::Error(WithUndo(outcome, r.faultKind == pc98::FaultKind::kInputExhausted
                                                          ? ExhaustedText("the host", outcome.exhaustedIn)
                                                          : "the host stopped: " + r.fault)));
  }
  if (r.dosError != 0) {
    return Fail(util::Status::Error("cannot start the host (DOS error " + std::to_string(r.dosError) + ")"));
  }

  // A life that changed nothing leaves the file as it was: bytes, inode,
  // owner, mode and times.
  const bool changed = stateIsNew || outcome.image != outcome.imageAtStart;
  if (statePath && lock.held() && outcome.saveState && !outcome.image.empty() && changed) {
    // A signal now acts once the state is whole and no longer held.
    util::DeferredSignals deferred;
    util::WriteFaults faults;
    if (const std::optional<uint64_t> room = setup.stateRoom) {
      faults.fits = [room](uint64_t bytes) { return bytes <= *room; };
    }
    faults.stopWhenWritten = setup.stopInStateSave;
    util::Status saved = state::SaveStateFile(*statePath, outcome.image, faults);
    lock.Release();
    if (!saved.ok()) return Fail(util::Status::Error(WithUndo(outcome, saved.message())));
  }
  if (outcome.interrupted) return {kInterruptStatus, outcome.failure, true};
  if (!outcome.failure.ok()) return Fail(outcome.failure);
  return {outcome.status, {}};
}

}  // namespace host
