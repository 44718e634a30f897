// The commands that play a key script, read a batch, open the demo, and
// the batch lines that show the host's screen or end its life.
#include <CLI/CLI.hpp>

#include "host/add_ins.h"
#include "host/command_grammar_parts.h"
#include "util/escape_text.h"

namespace host {
namespace {

constexpr const char* kAddIns = "fft, calc, prmconv, fitlegend, color, key, mouse";

struct RunGiven {
  std::string name;
  ScriptOptions script;
};

// "run NAME [--keys SCRIPT] [--keys-file FILE] [--screen] [--attrs]
// [--screen-svg FILE]"; without a script on kxhost's command line, typed
// at the terminal.
class RunPart : public CommandOf<RunGiven> {
 public:
  RunPart(CLI::App& app, Where where)
      : CommandOf(app, "run", "start an add-in with scripted input (fft, calc, prmconv, fitlegend, color, key, mouse)"),
        commandLine_(where == Where::kCommandLine) {
    sub().add_option("NAME", given_.name, "the add-in, in any case");
    AddScriptOptions(sub(), given_.script, commandLine_, "the add-in");
  }

  util::Result<Chosen> Make(const pc98::ScreenGeometry& geometry) const override {
    if (given_.name.empty()) return util::Status::Error("run needs an add-in name");
    RunCommand run;
    run.name = AddInName(given_.name);
    if (run.name.empty()) {
      return util::Status::Error("unknown add-in " + util::QuotedForTerminal(given_.name) + " (" + kAddIns + ")");
    }
    const ScriptOptions& o = given_.script;
    run.screen = o.screen;
    run.attrs = o.attrs;
    run.screenSvg = o.screenSvg;
    pc98::KeyScript keys = ReadScript("run", o, geometry);
    if (!keys.ok()) return keys.status();
    run.script = std::move(keys).value();
    run.interactive = commandLine_ && sub().count("--keys") == 0 && o.keysFile.empty() && o.keys.empty();
    return Chosen{std::move(run), {}, false};
  }

 private:
  bool commandLine_;
};

// "host [--keys SCRIPT] [--keys-file FILE] [--screen] [--attrs]
// [--screen-svg FILE]".
class HostPart : public CommandOf<ScriptOptions> {
 public:
  explicit HostPart(CLI::App& app)
      : CommandOf(app, "host",
                  "the host's own screen (its menu bar and data-file window) "
                  "played by a key script, until Quit or the script's end") {
    AddScriptOptions(sub(), given_, true, "the script");
  }

  util::Result<Chosen> Make(const pc98::ScreenGeometry& geometry) const override {
    const ScriptOptions& o = given_;
    pc98::KeyScript keys = ReadScript("host", o, geometry);
    if (!keys.ok()) return keys.status();
    return Chosen{HostScreenCommand{std::move(keys).value(), o.screen, o.attrs, o.screenSvg}, {}, false};
  }
};

// What a batch line may be, from the batch lines' own grammar.
std::string BatchLinesHelp() {
  CLI::App lines{"batch line", "batch"};
  CommandGrammar grammar(lines, Where::kBatchLine);
  std::string names;
  for (const CLI::App* sub : lines.get_subcommands({})) {
    names += (names.empty() ? "" : ", ") + sub->get_name();
  }
  return "A line is one of: " + names +
         ", each as the command of its name (run NAME [--screen] [--attrs] [--screen-svg FILE] "
         "[SCRIPT], the script the rest of the line; screen-svg FILE writes the host's screen as "
         "SVG). Blank lines and lines starting with # are skipped. Every line is checked before the "
         "first runs, and a batch is all or nothing: when a line fails, the state is not saved and the "
         "files the batch wrote are put back. man kxhost has the details.";
}

struct FileGiven {
  std::string file;
};

// "batch FILE": its lines are read by the caller (batch_reader.h).
class BatchPart : public CommandOf<FileGiven> {
 public:
  explicit BatchPart(CLI::App& app)
      : CommandOf(app, "batch", "run the commands of a file in one host life, one a line") {
    sub().add_option("FILE", given_.file, "the batch file, - for standard input");
    sub().footer(BatchLinesHelp());
  }

  util::Result<Chosen> Make(const pc98::ScreenGeometry&) const override {
    if (given_.file.empty()) return util::Status::Error("batch needs a file (- for standard input)");
    return Chosen{std::nullopt, given_.file, false};
  }
};

// "screen-svg FILE".
class ScreenSvgPart : public CommandOf<FileGiven> {
 public:
  explicit ScreenSvgPart(CLI::App& app) : CommandOf(app, "screen-svg", "write the host's screen as SVG into FILE") {
    sub().add_option("FILE", given_.file, "the SVG file");
  }

  util::Result<Chosen> Make(const pc98::ScreenGeometry&) const override {
    if (given_.file.empty()) return util::Status::Error("screen-svg needs a file");
    return Chosen{ScreenCommand{given_.file}, {}, false};
  }
};

}  // namespace

std::unique_ptr<GrammarCommand> RunGrammar(CLI::App& app, Where where) { return std::make_unique<RunPart>(app, where); }
std::unique_ptr<GrammarCommand> HostGrammar(CLI::App& app) { return std::make_unique<HostPart>(app); }
std::unique_ptr<GrammarCommand> BatchGrammar(CLI::App& app) { return std::make_unique<BatchPart>(app); }

std::unique_ptr<GrammarCommand> DemoGrammar(CLI::App& app) {
  return std::make_unique<PlainCommand>(app, "demo", "copy the samples into a fresh folder and open the host on it",
                                        Chosen{std::nullopt, std::nullopt, true});
}

std::unique_ptr<GrammarCommand> ScreenGrammar(CLI::App& app) {
  return std::make_unique<PlainCommand>(app, "screen", "print the host's screen", Chosen{ScreenCommand{}, {}, false});
}

std::unique_ptr<GrammarCommand> ScreenSvgGrammar(CLI::App& app) { return std::make_unique<ScreenSvgPart>(app); }

std::unique_ptr<GrammarCommand> ExitGrammar(CLI::App& app) {
  return std::make_unique<PlainCommand>(app, "exit", "end the host's life (its exit hook runs)",
                                        Chosen{ExitCommand{}, {}, false});
}

}  // namespace host
