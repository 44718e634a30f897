#include "host/command_grammar.h"

#include <CLI/CLI.hpp>

#include "host/command_grammar_parts.h"
#include "util/escape_text.h"

namespace host {
namespace {

// Words CLI11 left over: an option nobody knows, or words a command does
// not take.
util::Status CheckNoExtras(const CLI::App& app) {
  const std::vector<std::string> extras = app.remaining();
  if (extras.empty()) return {};
  const std::string& first = extras.front();
  const bool option = first.size() > 1 && first[0] == '-';
  const std::string shown = util::QuotedForTerminal(first);
  if (app.get_parent() == nullptr) {
    return util::Status::Error(option ? "unknown option " + shown : "unknown command " + shown);
  }
  const std::string name = app.get_name();
  if (option) return util::Status::Error(name + ": unknown option " + shown);
  const bool takesWords = !app.get_options([](const CLI::Option* o) { return o->get_positional(); }).empty();
  return util::Status::Error(takesWords ? name + ": unexpected " + shown : name + " takes no arguments");
}

}  // namespace

CommandGrammar::CommandGrammar(CLI::App& app, Where where) : app_(app) {
  app.allow_extras();
  app.require_subcommand(0, 1);
  // In the order --help lists them.
  const bool commandLine = where == Where::kCommandLine;
  commands_.push_back(RunGrammar(app, where));
  if (commandLine) {
    commands_.push_back(HostGrammar(app));
    commands_.push_back(BatchGrammar(app));
  }
  commands_.push_back(DumpGrammar(app));
  commands_.push_back(SetGrammar(app));
  commands_.push_back(PlotGrammar(app));
  commands_.push_back(FitGrammar(app));
  commands_.push_back(AddGrammar(app));
  commands_.push_back(RemoveGrammar(app));
  commands_.push_back(SaveGrammar(app));
  commands_.push_back(ConvertGrammar(app));
  if (commandLine) {
    commands_.push_back(DemoGrammar(app));
  } else {
    commands_.push_back(ScreenGrammar(app));
    commands_.push_back(ScreenSvgGrammar(app));
    commands_.push_back(ExitGrammar(app));
  }
}

CommandGrammar::~CommandGrammar() = default;

void CommandGrammar::Forget() {
  for (const std::unique_ptr<GrammarCommand>& command : commands_) command->Forget();
}

util::Result<CommandGrammar::Chosen> CommandGrammar::Take(const pc98::ScreenGeometry& geometry) const {
  if (util::Status none = CheckNoExtras(app_); !none.ok()) return none;
  for (const std::unique_ptr<GrammarCommand>& owned : commands_) {
    const GrammarCommand& command = *owned;
    if (!command.sub().parsed()) continue;
    if (util::Status none = CheckNoExtras(command.sub()); !none.ok()) return none;
    return command.Make(geometry);
  }
  return Chosen{};
}

std::string UsageErrorText(const CLI::ParseError& error, const CLI::App& app) {
  std::string text = error.what();
  // "--state: 1 required FILE missing": the option named, in our words.
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    const size_t colon = text.find(':');
    std::string where;
    for (const CLI::App* sub : app.get_subcommands()) where = sub->get_name() + ": ";
    if (colon != std::string::npos) return where + text.substr(0, colon) + " needs a value";
  }
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return util::SpelledForTerminal(text);
}

}  // namespace host
