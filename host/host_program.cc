#include "host/host_program.h"

#include <algorithm>
#include <type_traits>

#include "addinrt/service_args.h"
#include "host/help_lines.h"
#include "host/host_screen.h"
#include "host/param_file_commands.h"
#include "host/path_argument.h"
#include "host/table_commands.h"
#include "state/host_segment.h"
#include "host/interactive_host.h"
#include "state/state_json.h"
#include "pc98/machine.h"
#include "pc98/screen_dump.h"
#include "pc98/screen_svg.h"
#include "pc98/scripted_input.h"
#include "pc98/sjis.h"
#include "host/write_faults.h"
#include "util/escape_text.h"
#include "util/safe_file.h"

namespace host {

namespace {

template <class>
constexpr bool kNotListed = false;

}  // namespace

std::vector<std::filesystem::path> HostFilesWrittenBy(pc98::DosFiles& files, const HostCommand& command) {
  using Paths = std::vector<std::filesystem::path>;
  auto host = [](const std::string& path) { return path.empty() ? Paths{} : Paths{path}; };
  // A parameter file's target, as the command will resolve it.
  auto written = [&files](const std::string& typed) {
    util::Result<DosPathArgument> target = DosPathOf(files, typed, PathWanted::kNewFile);
    if (!target) return Paths{};
    std::optional<std::filesystem::path> at = files.Resolve(target->dosPath);
    if (!at) at = files.ResolveForCreate(target->dosPath);
    return at ? Paths{*at} : Paths{};
  };
  return std::visit(
      [&](const auto& c) -> Paths {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, RunCommand>) {
          return host(c.screenSvg);
        } else if constexpr (std::is_same_v<C, ScreenCommand>) {
          return host(c.svgFile);
        } else if constexpr (std::is_same_v<C, HostScreenCommand>) {
          return host(c.screenSvg);
        } else if constexpr (std::is_same_v<C, graph::PlotCommand>) {
          return c.text ? Paths{} : host(c.outPath);
        } else if constexpr (std::is_same_v<C, SaveCommand>) {
          return written(c.path);
        } else if constexpr (std::is_same_v<C, PlotParamFileCommand>) {
          return c.plot.text ? Paths{} : host(c.plot.outPath);
        } else if constexpr (std::is_same_v<C, ConvertCommand>) {
          // The data files a PRM's conversion puts into the work directory
          // are new ones only; they stay, as what an add-in writes does.
          return written(c.to);
        } else if constexpr (std::is_same_v<C, DumpCommand> || std::is_same_v<C, SetCommand> ||
                             std::is_same_v<C, ExitCommand> || std::is_same_v<C, InteractiveCommand> ||
                             std::is_same_v<C, graph::FitCommand> || std::is_same_v<C, AddCommand> ||
                             std::is_same_v<C, RemoveCommand>) {
          return {};
        } else {
          // A new command says here what it writes, or a failed batch
          // would leave it.
          static_assert(kNotListed<C>, "which host files does the command write?");
        }
      },
      command);
}

int HostProgram::Main(pc98::Machine& machine, const std::vector<std::string>&) {
  pc98::Processes& processes = machine.processes();
  const uint16_t psp = processes.CurrentPsp();
  int dosError = 0;
  const uint16_t seg = machine.dosMemory().Allocate(state::HostSegment::kParagraphs, psp, &dosError);
  if (seg == 0) {
    outcome_.failure = util::Status::Error("the host cannot allocate its data segment (DOS error " +
                     std::to_string(dosError) + ")");
    return 1;
  }
  outcome_.psp = psp;
  outcome_.dataSeg = seg;

  // The host's own entries live in its program block and go with it.
  const uint16_t image = pc98::Processes::ImageSegment(psp);
  const pc98::FarPtr serviceEntry{image, kServiceOffset};
  const pc98::FarPtr exitEntry{image, kExitOffset};
  HostOutcome* outcome = &outcome_;
  // The host answers no key: what it does with the calls is its own affair.
  machine.farCalls().Register(serviceEntry, "KURVEX HostService",
                              [outcome](pc98::Machine& m, pc98::FarPtr args) {
                                ++outcome->serviceCalls;
                                outcome->lastServiceCode =
                                    addinrt::ServiceArgsView(m.memory(), args).code();
                              });
  machine.farCalls().Register(exitEntry, "KURVEX exit procedure",
                              [outcome](pc98::Machine&, pc98::FarPtr) {
                                ++outcome->exitProcedureCalls;
                              });

  state::HostSegment segment(machine.memory(), seg);
  if (config_.state) {
    segment.LoadImage(*config_.state);
  } else {
    segment.FillDefaults();
  }
  segment.SetRunFields({config_.hiRes, config_.workDirectory, serviceEntry, exitEntry});
  outcome_.imageAtStart = segment.Image();

  machine.console().SelectTextMode(state::HostTextMode(config_.hiRes));
  DrawHostScreen(machine.console(), segment);

  const bool batch = !config_.batchLines.empty();
  size_t ran = 0;
  for (; ran < config_.commands.size(); ++ran) {
    const HostCommand& command = config_.commands[ran];
    // What the line is about to replace is kept first, to put back if
    // the batch fails.
    if (batch) {
      for (const std::filesystem::path& target : HostFilesWrittenBy(machine.files(), command)) {
        util::Status kept = outcome_.written.Keep(target);
        if (!kept.ok() && outcome_.failure.ok()) outcome_.failure = std::move(kept);
      }
      if (!outcome_.failure.ok()) break;
    }
    if (!RunCommandOf(machine, segment, command)) break;
  }
  if (batch && !outcome_.failure.ok()) {
    const size_t at = std::min(ran, config_.batchLines.size() - 1);
    outcome_.failure = outcome_.failure.Context("batch line " + std::to_string(config_.batchLines[at]));
    outcome_.saveState = false;
    if (util::Status undone = outcome_.written.Undo(); !undone.ok()) {
      outcome_.failure = util::Status::Error(outcome_.failure.message() + "; " + undone.message());
    }
  }

  // The end of the host's life: whoever chained into the hook unhooks.
  machine.FarCall(segment.hostInfo().exitHook(), {0, 0});
  outcome_.image = segment.Image();
  return 0;
}

bool HostProgram::RunCommandOf(pc98::Machine& machine, const state::HostSegment& segment,
                               const HostCommand& command) {
  // The host's own commands end its life when they fail. Their messages
  // reach the terminal: what came from outside is spelled (the commands
  // give DOS paths in UTF-8 already).
  auto done = [this](util::Status status) {
    if (!status.ok()) outcome_.failure = std::move(status);
    return outcome_.failure.ok();
  };
  auto spelled = [](const util::Status& status) {
    return status.ok() ? status : util::Status::Error(util::SpelledForTerminal(status.message()));
  };
  return std::visit(
      [&](const auto& c) -> bool {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, RunCommand>) {
          return Run(machine, c);
        } else if constexpr (std::is_same_v<C, DumpCommand>) {
          *config_.out << state::DumpStateJson(machine.memory(), segment.segment());
          return true;
        } else if constexpr (std::is_same_v<C, SetCommand>) {
          return Set(machine, c);
        } else if constexpr (std::is_same_v<C, ScreenCommand>) {
          if (!c.svgFile.empty()) return done(WriteScreenSvg(machine, c.svgFile).Context("screen-svg"));
          PrintScreen(machine, false);
          return true;
        } else if constexpr (std::is_same_v<C, graph::PlotCommand>) {
          return done(spelled(graph::RunPlot(segment, machine.files(), c, machine.screen().columns,
                                             machine.screen().lines, *config_.out, config_.progress, &lastFit_,
                                             DiskFaults(machine.files().faults()))));
        } else if constexpr (std::is_same_v<C, graph::FitCommand>) {
          return done(spelled(graph::RunFit(segment, machine.files(), c, *config_.out, config_.progress, &lastFit_)));
        } else if constexpr (std::is_same_v<C, AddCommand>) {
          return done(spelled(RunAdd(machine, segment, c, *config_.out)));
        } else if constexpr (std::is_same_v<C, RemoveCommand>) {
          return done(spelled(RunRemove(segment, c, *config_.out)));
        } else if constexpr (std::is_same_v<C, SaveCommand>) {
          return done(spelled(RunSave(machine, segment, c, *config_.out)));
        } else if constexpr (std::is_same_v<C, PlotParamFileCommand>) {
          return done(spelled(RunPlotParamFile(machine, outcome_.psp, c, *config_.out, config_.progress)));
        } else if constexpr (std::is_same_v<C, ConvertCommand>) {
          return done(spelled(RunConvert(machine, outcome_.psp, segment, c, *config_.out)));
        } else if constexpr (std::is_same_v<C, InteractiveCommand>) {
          Interactive(machine, config_.terminal);
          return false;  // "Quit" ends the host's life
        } else if constexpr (std::is_same_v<C, HostScreenCommand>) {
          ScriptedHost(machine, c);
          return false;
        } else {
          return false;  // exit: the host's life ends here
        }
      },
      command);
}

bool HostProgram::Run(pc98::Machine& machine, const RunCommand& run) {
  pc98::ScriptedInput input(run.script);
  bool attrs = run.attrs;
  input.SetScreenHook([this, &machine, attrs] { PrintScreen(machine, attrs); });
  std::string waiting;  // what the add-in waits in when the script runs out
  input.SetExhaustedHook([&machine, &waiting, &run] { waiting = WaitingIn(machine, run.name); });
  const bool typed = run.interactive && config_.terminal != nullptr;
  machine.SetInputSource(typed ? config_.terminal : &input);
  if (typed && config_.help != nullptr) {
    config_.help->SetSource([&machine, name = run.name] { return AddInHelp(name, ReadWait(machine)); });
  }
  pc98::ExecResult r = machine.processes().Exec(
      run.name, " " + std::to_string(outcome_.psp) + " " + std::to_string(outcome_.dataSeg));
  machine.SetInputSource(nullptr);
  if (typed && config_.help != nullptr) config_.help->SetSource(nullptr);
  machine.keyboard().Flush();  // keys the program left are dropped

  if (!ShowScreen(machine, run.screen, run.attrs, run.screenSvg, "run " + run.name)) return false;
  if (r.dosError != 0) {
    outcome_.failure = util::Status::Error("cannot start " + run.name + " (DOS error " + std::to_string(r.dosError) + ")");
    return false;
  }
  if (r.faulted) {
    outcome_.failure = util::Status::Error(r.faultKind == pc98::FaultKind::kInputExhausted
                         ? "input script exhausted while " + run.name + " waits for input" +
                               (waiting.empty() ? "" : " " + waiting)
                         : run.name + ": " + r.fault);
    return false;
  }
  if (run.report) *config_.out << run.name << " exit " << r.exitCode << "\n";
  outcome_.status = r.exitCode;
  DrawHostScreen(machine.console(), state::HostSegment(machine.memory(), outcome_.dataSeg));
  return true;
}

bool HostProgram::Interactive(pc98::Machine& machine, pc98::InputSource* input) {
  machine.SetInputSource(input);
  auto start = [this, &machine](const std::string& name) {
    pc98::ExecResult r = machine.processes().Exec(
        name, " " + std::to_string(outcome_.psp) + " " + std::to_string(outcome_.dataSeg));
    machine.keyboard().Flush();  // keys the program left are dropped
    AddInEnd end;
    if (r.dosError != 0) {
      outcome_.failure = util::Status::Error("cannot start " + name + " (DOS error " + std::to_string(r.dosError) + ")");
    } else if (r.faulted) {
      // The terminal went while the add-in waited: the host ends as with "Quit".
      const bool gone = r.faultKind == pc98::FaultKind::kInputExhausted &&
                        config_.terminal != nullptr && config_.terminal->Ended();
      if (!gone) outcome_.failure = util::Status::Error(name + ": " + r.fault);
    } else {
      end = {true, r.exitCode, r.resident};
      outcome_.status = r.exitCode;
    }
    return end;
  };
  InteractiveHost screen(machine, state::HostSegment(machine.memory(), outcome_.dataSeg), outcome_.psp, start,
                         config_.graphDisplay, config_.help);
  bool quit = true;
  // The terminal gone while the host's own menus wait: as "Quit".
  machine.RunWhileInputLasts([&] { quit = screen.Run(); });
  machine.SetInputSource(nullptr);
  if (screen.abandoned()) {
    // Ctrl+C at the quit question: the host's life ends, its work unsaved.
    outcome_.saveState = false;
    outcome_.failure = util::Status::Error("Ctrl+C at the quit question: the host ended without saving");
  }
  return quit;
}

void HostProgram::ScriptedHost(pc98::Machine& machine, const HostScreenCommand& host) {
  pc98::ScriptedInput input(host.script);
  const bool attrs = host.attrs;
  input.SetScreenHook([this, &machine, attrs] { PrintScreen(machine, attrs); });
  // As the script left it: when it ran out (the host, or an add-in it
  // started, still waiting), or at Quit.
  bool shown = false;
  auto show = [&] {
    if (shown) return;
    shown = true;
    ShowScreen(machine, host.screen, host.attrs, host.screenSvg, "host");
  };
  input.SetExhaustedHook(show);
  // The run-out ends the host's life through here: the machine must not
  // keep the script once it is gone.
  struct Detach {
    pc98::Machine& machine;
    ~Detach() { machine.SetInputSource(nullptr); }
  } detach{machine};
  Interactive(machine, &input);
  show();
}

bool HostProgram::Set(pc98::Machine& machine, const SetCommand& set) {
  for (const std::string& a : set.assignments) {
    util::Status set = state::SetStateField(machine.memory(), outcome_.dataSeg, a);
    if (!set.ok()) {
      outcome_.failure = util::Status::Error("set " + util::SpelledForTerminal(set.message()));
      outcome_.saveState = false;
      return false;
    }
  }
  return true;
}

util::Status HostProgram::WriteScreenSvg(pc98::Machine& machine, const std::string& path) const {
  return util::WriteFileSafely(path, pc98::ScreenSvg(machine.memory(), machine.screen()),
                               DiskFaults(machine.files().faults()))
      .Context("cannot write \"" + path + "\"");
}

bool HostProgram::ShowScreen(pc98::Machine& machine, bool screen, bool attrs, const std::string& svg,
                             const std::string& what) {
  if (screen || attrs) PrintScreen(machine, attrs);
  if (svg.empty()) return true;
  util::Status written = WriteScreenSvg(machine, svg);
  if (!written.ok() && outcome_.failure.ok()) outcome_.failure = written.Context(what);
  return written.ok();
}

void HostProgram::PrintScreen(pc98::Machine& machine, bool attrs) const {
  for (const std::string& line : pc98::DumpText(machine.memory(), machine.screen())) {
    *config_.out << line << "\n";
  }
  if (attrs) {
    for (const std::string& line : pc98::DumpAttributes(machine.memory(), machine.screen())) {
      *config_.out << line << "\n";
    }
  }
  config_.out->flush();
}

}  // namespace host
