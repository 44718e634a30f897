// kxhost: the stand-in for the plotting host on the command line.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "apps/kxhost/fault_option.h"
#include "apps/kxhost/interactive_modes.h"
#include "apps/kxhost/messages.h"
#include "apps/kxhost/shell_word.h"
#include "graph/progress.h"
#include "host/batch_reader.h"
#include "host/command_grammar.h"
#include "host/host_runner.h"
#include "pc98/text_screen.h"
#include "util/number_syntax.h"

namespace {

// One line of kxhost's own on standard error.
void Say(const std::string& line) { kxhost::Messages() << "kxhost: " << line << "\n" << std::flush; }

int Failure(const std::string& why) {
  Say(why);
  return host::kFailureStatus;
}

// The end of kxhost as the host life ended: its one line, if any, and its
// status. A life a person interrupted ends as SIGINT ends a process, so a
// shell's loop around kxhost stops as it would for Ctrl+C anywhere else.
int Finish(const host::HostEnd& end) {
  if (!end.failure.ok()) Say(end.failure.message());
  if (end.interrupted) {
    std::cout.flush();
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
  }
  return end.status;
}

// A usage error's line; its hint names kxhost as it was typed, and the
// command whose help says more when one was given.
int UsageError(const std::string& self, const std::string& why, const CLI::App& app) {
  std::string help = kxhost::ShellWord(self);
  if (const auto chosen = app.get_subcommands(); !chosen.empty()) {
    help += " " + chosen.front()->get_name();
  }
  return Failure(why + " (" + help + " --help for usage)");
}

// The command whose only work is a change of the tables, by the name it
// was typed as; null for the others.
const char* OnlyChangesTheTables(const host::HostCommand& command) {
  if (std::holds_alternative<host::SetCommand>(command)) return "set";
  if (std::holds_alternative<host::AddCommand>(command)) return "add";
  if (std::holds_alternative<host::RemoveCommand>(command)) return "remove";
  return nullptr;
}

int Main(int argc, char** argv) {
  const std::string self = argc > 0 ? argv[0] : "kxhost";
  CLI::App app{
      "The stand-in for the Kurvex plotting host: runs its add-ins on a PC-98 machine of "
      "its own, interactively in the terminal or scripted.",
      "kxhost"};
  app.set_version_flag("--version", KX_VERSION, "print the version and exit");
  host::HostSetup setup;
  std::vector<std::string> drives, faults;
  std::string state;
  app.add_option("--state", state, "load the host's state from FILE and save it back at the end")->type_name("FILE");
  std::string wait;
  app.add_option("--wait", wait, "wait up to SECONDS for a state another kxhost holds (default 10)")
      ->type_name("SECONDS");
  app.add_option("--drive", drives, "DOS drive X: is the host folder DIR (repeatable)")
      ->type_name("X=DIR")
      ->allow_extra_args(false);
  app.add_option("--cwd", setup.cwd, "the current DOS drive and directory (default A:\\)")->type_name("DOSPATH");
  app.add_option("--work-dir", setup.workDir, "the host's work directory (default: --cwd)")->type_name("DOSPATH");
  app.add_flag("--hires", setup.hiRes, "run the 1120 x 750 screen (31 text lines)");
  bool noMouseDriver = false;
  app.add_flag("--no-mouse-driver", noMouseDriver, "no mouse driver answers int 33h");
  app.add_option("--fault", faults,
                 std::string("inject an I/O fault, for tests (repeatable): ") + std::string(kxhost::kFaultUsage))
      ->type_name("KIND=VALUE")
      ->allow_extra_args(false);
  host::CommandGrammar grammar(app, host::CommandGrammar::Where::kCommandLine);
  // After the commands, which would inherit it.
  app.footer(
      "Without a command the interactive host runs in the terminal.\n"
      "kxhost COMMAND --help shows a command's options.");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return UsageError(self, host::UsageErrorText(e, app), app);
  }

  if (!state.empty()) setup.statePath = state;
  if (!wait.empty()) {
    const std::optional<double> seconds = util::ReadReal(wait, util::NumberDialect::kCommandLine);
    if (!seconds || !(*seconds >= 0))
      return UsageError(self, "--wait " + wait + ": a number of seconds (0 or more) expected", app);
    setup.stateWaitSeconds = *seconds;
  }
  setup.mouseDriver = !noMouseDriver;
  host::FrontEnd frontEnd;
  // Whom kxhost waits for, or whose last saved state it shows: said to a person only.
  if (::isatty(STDERR_FILENO)) {
    frontEnd.notice = Say;
  }
  for (const std::string& d : drives) {
    if (d.size() < 3 || d[1] != '=') return UsageError(self, "--drive " + d + ": X=DIR expected", app);
    setup.drives.emplace_back(d[0], d.substr(2));
  }
  for (const std::string& f : faults) {
    if (util::Status added = kxhost::AddFault(f, setup); !added.ok()) return UsageError(self, added.message(), app);
  }

  const pc98::ScreenGeometry& g = setup.hiRes ? pc98::kHiResScreen : pc98::kNormalScreen;
  util::Result<host::CommandGrammar::Chosen> chosen = grammar.Take(g);
  if (!chosen) return UsageError(self, chosen.error(), app);
  if (chosen->demo) return Finish(kxhost::RunDemo(setup, self));
  if (chosen->batchFile) {
    util::Result<std::string> text = host::ReadBatchText(*chosen->batchFile);
    if (!text) return Failure(text.error());
    util::Result<host::Batch> batch = host::ParseBatch(*text, g);
    if (!batch) return UsageError(self, batch.error(), app);
    setup.commands = std::move(batch->commands);
    setup.batchLines = std::move(batch->lines);
  } else if (chosen->command) {
    // "run NAME" without a script: typed by the person at the terminal.
    if (auto* run = std::get_if<host::RunCommand>(&*chosen->command); run != nullptr && run->interactive) {
      if (kxhost::HaveTerminal()) {
        setup.commands.push_back(std::move(*chosen->command));
        return Finish(kxhost::RunInteractiveHost(setup, frontEnd));
      }
      run->interactive = false;
    }
    // It does its work, but a user who left out --state would lose it
    // without a word.
    if (const char* name = OnlyChangesTheTables(*chosen->command); name != nullptr && state.empty()) {
      Say(std::string(name) + ": no --state, so the change is not kept");
    }
    setup.commands.push_back(std::move(*chosen->command));
  } else {
    return Finish(kxhost::RunInteractiveHost(setup, frontEnd));
  }
  // A long plot or fit shows how far it has read, on a terminal only.
  std::optional<graph::ProgressLine> line;
  std::optional<graph::DelayedProgress> progress;
  if (::isatty(STDERR_FILENO)) {
    line.emplace(std::cerr, "kxhost: reading");
    progress.emplace(*line);
    frontEnd.progress = &*progress;
  }
  return Finish(host::RunHost(setup, frontEnd, std::cout));
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing ends kxhost without its one line: running out of memory
  // (anywhere, a reading thread too) or a failure no layer expected.
  try {
    return Main(argc, argv);
  } catch (const std::bad_alloc&) {
    static constexpr char kLine[] = "kxhost: out of memory\n";
    std::cout.flush();
    if (::write(STDERR_FILENO, kLine, sizeof kLine - 1) < 0) return host::kFailureStatus;
  } catch (const std::exception& e) {
    return Failure(e.what());
  }
  return host::kFailureStatus;
}
