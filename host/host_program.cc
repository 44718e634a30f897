#include "host/host_program.h"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "addinrt/service_args.h"
#include "host/help_lines.h"
#include "host/host_screen.h"
#include "host/interactive_host.h"
#include "host/param_file_commands.h"
#include "host/path_argument.h"
#include "host/table_commands.h"
#include "host/write_faults.h"
#include "pc98/machine.h"
#include "pc98/screen_dump.h"
#include "pc98/screen_svg.h"
#include "pc98/scripted_input.h"
#include "pc98/sjis.h"
#include "state/host_segment.h"
#include "state/state_json.h"
#include "util/escape_text.h"
#include "util/safe_file.h"

namespace host {

namespace {

template <class>
[[maybe_unused]] constexpr bool kNotListed = false;  // clang sees no use in a discarded branch

// Quit, the script's end and exit end the host's life after them.
bool EndsTheLife(const HostCommand& command) {
  return std::holds_alternative<InteractiveCommand>(command) || std::holds_alternative<HostScreenCommand>(command) ||
         std::holds_alternative<ExitCommand>(command);
}

// What came from outside is spelled in a command's message (the commands
// give DOS paths in UTF-8 already).
util::Status Spelled(const util::Status& status) {
  return status.ok() ? status : util::Status::Error(util::SpelledForTerminal(status.message()));
}

}  // namespace

std::string ExhaustedText(std::string_view who, std::string_view waiting) {
  return "input script exhausted while " + std::string(who) + " waits for input" +
         (waiting.empty() ? "" : " " + std::string(waiting));
}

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
    outcome_.failure =
        util::Status::Error("the host cannot allocate its data segment (DOS error " + std::to_string(dosError) + ")");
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
  machine.farCalls().Register(serviceEntry, "KURVEX HostService", [outcome](pc98::Machine& m, pc98::FarPtr args) {
    ++outcome->serviceCalls;
    outcome->lastServiceCode = addinrt::ServiceArgsView(m.memory(), args).code();
  });
  machine.farCalls().Register(exitEntry, "KURVEX exit procedure",
                              [outcome](pc98::Machine&, pc98::FarPtr) { ++outcome->exitProcedureCalls; });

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
  util::Status failed;
  size_t ran = 0;
  for (; ran < config_.commands.size(); ++ran) {
    const HostCommand& command = config_.commands[ran];
    // What the line is about to replace is kept first, to put back if
    // the batch fails.
    if (batch) {
      for (const std::filesystem::path& target : HostFilesWrittenBy(machine.files(), command)) {
        failed = outcome_.written.Keep(target);
        if (!failed.ok()) break;
      }
      if (!failed.ok()) break;
    }
    failed = RunCommandOf(machine, segment, command);
    if (!failed.ok() || EndsTheLife(command)) break;
  }
  if (batch && !failed.ok()) {
    const size_t at = std::min(ran, config_.batchLines.size() - 1);
    failed = failed.Context("batch line " + std::to_string(config_.batchLines[at]));
    outcome_.saveState = false;
    if (util::Status undone = outcome_.written.Undo(); !undone.ok()) {
      failed = util::Status::Error(failed.message() + "; " + undone.message());
    }
  }
  outcome_.failure = std::move(failed);

  // The end of the host's life: whoever chained into the hook unhooks.
  machine.FarCall(segment.hostInfo().exitHook(), {0, 0});
  outcome_.image = segment.Image();
  return 0;
}

util::Status HostProgram::RunCommandOf(pc98::Machine& machine, const state::HostSegment& segment,
                                       const HostCommand& command) {
  return std::visit(
      [&](const auto& c) -> util::Status {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, RunCommand>) {
          return Run(machine, c);
        } else if constexpr (std::is_same_v<C, DumpCommand>) {
          out_ << state::DumpStateJson(machine.memory(), segment.segment());
          return {};
        } else if constexpr (std::is_same_v<C, SetCommand>) {
          return Set(machine, c);
        } else if constexpr (std::is_same_v<C, ScreenCommand>) {
          if (!c.svgFile.empty()) return WriteScreenSvg(machine, c.svgFile).Context("screen-svg");
          PrintScreen(machine, false);
          return {};
        } else if constexpr (std::is_same_v<C, graph::PlotCommand>) {
          return Spelled(graph::RunPlot(segment, machine.files(), c, machine.screen().columns, machine.screen().lines,
                                        out_, frontEnd_.progress, &lastFit_, DiskFaults(machine.files().faults())));
        } else if constexpr (std::is_same_v<C, graph::FitCommand>) {
          return Spelled(graph::RunFit(segment, machine.files(), c, out_, frontEnd_.progress, &lastFit_));
        } else if constexpr (std::is_same_v<C, AddCommand>) {
          return Spelled(RunAdd(machine, segment, c, out_));
        } else if constexpr (std::is_same_v<C, RemoveCommand>) {
          return Spelled(RunRemove(segment, c, out_));
        } else if constexpr (std::is_same_v<C, SaveCommand>) {
          return Spelled(RunSave(machine, segment, c, out_));
        } else if constexpr (std::is_same_v<C, PlotParamFileCommand>) {
          // Before the parameter file is read, as a plot's before its files.
          if (util::Status picture = graph::CheckPicture(c.plot); !picture.ok()) return Spelled(picture);
          return Spelled(RunPlotParamFile(machine, outcome_.psp, c, out_, frontEnd_.progress));
        } else if constexpr (std::is_same_v<C, ConvertCommand>) {
          return Spelled(RunConvert(machine, outcome_.psp, segment, c, out_));
        } else if constexpr (std::is_same_v<C, InteractiveCommand>) {
          return Interactive(machine, frontEnd_.terminal);
        } else if constexpr (std::is_same_v<C, HostScreenCommand>) {
          return ScriptedHost(machine, c);
        } else {
          static_assert(std::is_same_v<C, ExitCommand>, "what does the command do?");
          return {};  // its end is the life's
        }
      },
      command);
}

util::Status HostProgram::Run(pc98::Machine& machine, const RunCommand& run) {
  pc98::ScriptedInput input(run.script);
  const bool attrs = run.attrs;
  input.SetScreenHook([this, &machine, attrs] { PrintScreen(machine, attrs); });
  std::string waiting;  // what the add-in waits in when the script runs out
  input.SetExhaustedHook([&machine, &waiting, &run] { waiting = WaitingIn(machine, run.name); });
  pc98::InputSource* terminal = frontEnd_.terminal;
  HelpBoard* help = frontEnd_.help;
  const bool typed = run.interactive && terminal != nullptr;
  machine.SetInputSource(typed ? terminal : &input);
  if (typed && help != nullptr) {
    help->SetSource([&machine, name = run.name] { return AddInHelp(name, ReadWait(machine)); });
  }
  pc98::ExecResult r = machine.processes().Exec(run.name, numbers().CommandTail());
  machine.SetInputSource(nullptr);
  if (typed && help != nullptr) help->SetSource(nullptr);
  machine.keyboard().Flush();  // keys the program left are dropped

  if (util::Status shown = ShowScreen(machine, run.screen, run.attrs, run.screenSvg); !shown.ok()) {
    return shown.Context("run " + run.name);
  }
  if (r.dosError != 0) {
    return util::Status::Error("cannot start " + run.name + " (DOS error " + std::to_string(r.dosError) + ")");
  }
  if (r.faulted) {
    return util::Status::Error(r.faultKind == pc98::FaultKind::kInputExhausted ? ExhaustedText(run.name, waiting)
                                                                               : run.name + ": " + r.fault);
  }
  if (run.report) out_ << run.name << " exit " << r.exitCode << "\n";
  outcome_.status = r.exitCode;
  DrawHostScreen(machine.console(), state::HostSegment(machine.memory(), outcome_.dataSeg));
  return {};
}

util::Status HostProgram::Interactive(pc98::Machine& machine, pc98::InputSource* input) {
  machine.SetInputSource(input);
  util::Status failed;
  auto start = [this, &machine, &failed](const std::string& name) {
    running_ = name;
    pc98::ExecResult r = machine.processes().Exec(name, numbers().CommandTail());
    running_.clear();
    machine.keyboard().Flush();  // keys the program left are dropped
    AddInEnd end;
    if (r.dosError != 0) {
      failed = util::Status::Error("cannot start " + name + " (DOS error " + std::to_string(r.dosError) + ")");
    } else if (r.faulted) {
      const bool exhausted = r.faultKind == pc98::FaultKind::kInputExhausted;
      // The terminal went while the add-in waited: the host ends as with "Quit".
      const bool gone = exhausted && frontEnd_.terminal != nullptr && frontEnd_.terminal->Ended();
      if (!gone) {
        failed = util::Status::Error(exhausted ? ExhaustedText(name, outcome_.exhaustedIn) : name + ": " + r.fault);
      }
    } else {
      end = {true, r.exitCode, r.resident};
      outcome_.status = r.exitCode;
    }
    return end;
  };
  InteractiveHost screen(machine, numbers(), start, frontEnd_);
  // The terminal gone while the host's own menus wait: as "Quit".
  machine.RunWhileInputLasts([&] { screen.Run(); });
  machine.SetInputSource(nullptr);
  if (screen.abandoned()) {
    // Ctrl+C at the quit question: the host's life ends, its work unsaved.
    outcome_.saveState = false;
    outcome_.interrupted = true;
    return util::Status::Error("Ctrl+C at the quit question: the host ended without saving");
  }
  return failed;
}

util::Status HostProgram::ScriptedHost(pc98::Machine& machine, const HostScreenCommand& host) {
  pc98::ScriptedInput input(host.script);
  const bool attrs = host.attrs;
  input.SetScreenHook([this, &machine, attrs] { PrintScreen(machine, attrs); });
  // As the script left it: when it ran out (the host, or an add-in it
  // started, still waiting), or at Quit.
  std::optional<util::Status> shown;
  auto show = [&] {
    if (!shown) shown = ShowScreen(machine, host.screen, host.attrs, host.screenSvg).Context("host");
  };
  input.SetExhaustedHook([&] {
    outcome_.exhaustedIn = WaitingIn(machine, running_);
    show();
  });
  // The run-out ends the host's life through here: the machine must not
  // keep the script once it is gone.
  struct Detach {
    pc98::Machine& machine;
    ~Detach() { machine.SetInputSource(nullptr); }
  } detach{machine};
  const util::Status ran = Interactive(machine, &input);
  show();
  return ran.ok() ? *shown : ran;
}

util::Status HostProgram::Set(pc98::Machine& machine, const SetCommand& set) {
  for (const std::string& a : set.assignments) {
    util::Status done = state::SetStateField(machine.memory(), outcome_.dataSeg, a);
    if (!done.ok()) {
      outcome_.saveState = false;
      return util::Status::Error("set " + util::SpelledForTerminal(done.message()));
    }
  }
  return {};
}

util::Status HostProgram::WriteScreenSvg(pc98::Machine& machine, const std::string& path) const {
  return util::WriteFileSafely(path, pc98::ScreenSvg(machine.memory(), machine.screen()),
                               DiskFaults(machine.files().faults()))
      .Context("cannot write \"" + path + "\"");
}

util::Status HostProgram::ShowScreen(pc98::Machine& machine, bool screen, bool attrs, const std::string& svg) const {
  if (screen || attrs) PrintScreen(machine, attrs);
  if (svg.empty()) return {};
  return WriteScreenSvg(machine, svg);
}

void HostProgram::PrintScreen(pc98::Machine& machine, bool attrs) const {
  for (const std::string& line : pc98::DumpText(machine.memory(), machine.screen())) {
    out_ << line << "\n";
  }
  if (attrs) {
    for (const std::string& line : pc98::DumpAttributes(machine.memory(), machine.screen())) {
      out_ << line << "\n";
    }
  }
  out_.flush();
}

}  // namespace host
