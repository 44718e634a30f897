#ifndef HOST_COMMAND_GRAMMAR_PARTS_H_
#define HOST_COMMAND_GRAMMAR_PARTS_H_

// What the commands of the grammar are made of; only the grammar's own
// files include it.

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "host/command_grammar.h"
#include "pc98/key_script.h"
#include "pc98/text_screen.h"
#include "util/status.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace host {

using Chosen = CommandGrammar::Chosen;

// One command of the grammar: its subcommand of the app, the options it
// declares there (bound to fields of its own), and what the parsed words
// make of it.
class GrammarCommand {
 public:
  GrammarCommand(CLI::App& app, const char* name, const std::string& description);
  virtual ~GrammarCommand() = default;
  GrammarCommand(const GrammarCommand&) = delete;
  GrammarCommand& operator=(const GrammarCommand&) = delete;

  const CLI::App& sub() const { return *sub_; }
  // Only when the subcommand was parsed; a usage error is one line.
  virtual util::Result<Chosen> Make(const pc98::ScreenGeometry& geometry) const = 0;
  // Empties the bound fields, before the app parses other words.
  virtual void Forget() = 0;

 protected:
  CLI::App& sub() { return *sub_; }

 private:
  CLI::App* sub_;
};

// A command whose bound fields are `Given`: a new parse starts from them
// all as a fresh Given has them, so none can be left out.
template <class Given>
class CommandOf : public GrammarCommand {
 public:
  using GrammarCommand::GrammarCommand;
  void Forget() final { given_ = Given{}; }

 protected:
  Given given_;
};

// A command of no words that always makes the same.
class PlainCommand : public GrammarCommand {
 public:
  PlainCommand(CLI::App& app, const char* name, const char* description, Chosen chosen)
      : GrammarCommand(app, name, description), chosen_(std::move(chosen)) {}
  util::Result<Chosen> Make(const pc98::ScreenGeometry&) const override { return chosen_; }
  void Forget() override {}

 private:
  Chosen chosen_;
};

// A whole number of the command line (util's command-line syntax), read as
// CLI11 parses it: its value, or the text when that is no number within
// the bounds it was declared with.
struct WholeNumber {
  std::optional<int> value;
  std::optional<std::string> refused;
  // A text was given (an empty one counts as none).
  bool given() const { return value || (refused && !refused->empty()); }
};
CLI::Option* AddWholeNumber(CLI::App& sub, const std::string& name, WholeNumber& number, const std::string& description,
                            int lo = INT_MIN, int hi = INT_MAX);

// The options of a command played by a key script, and what it shows.
struct ScriptOptions {
  std::string keys, keysFile, screenSvg;
  bool screen = false, attrs = false;
};
void AddScriptOptions(CLI::App& sub, ScriptOptions& o, bool keysFile, const std::string& who);
// The key script of --keys or --keys-file; `name` is the command's.
pc98::KeyScript ReadScript(const std::string& name, const ScriptOptions& o, const pc98::ScreenGeometry& geometry);

// The commands, each declared once; `where` says which grammar they join.
using Where = CommandGrammar::Where;
// command_grammar_scripts.cc: what plays a script, the batch, the demo
// and the batch lines that end or show the host's life.
std::unique_ptr<GrammarCommand> RunGrammar(CLI::App& app, Where where);
std::unique_ptr<GrammarCommand> HostGrammar(CLI::App& app);
std::unique_ptr<GrammarCommand> BatchGrammar(CLI::App& app);
std::unique_ptr<GrammarCommand> DemoGrammar(CLI::App& app);
std::unique_ptr<GrammarCommand> ScreenGrammar(CLI::App& app);
std::unique_ptr<GrammarCommand> ScreenSvgGrammar(CLI::App& app);
std::unique_ptr<GrammarCommand> ExitGrammar(CLI::App& app);
// command_grammar_tables.cc: what reads, changes or writes the tables.
std::unique_ptr<GrammarCommand> DumpGrammar(CLI::App& app);
std::unique_ptr<GrammarCommand> SetGrammar(CLI::App& app);
std::unique_ptr<GrammarCommand> PlotGrammar(CLI::App& app);
std::unique_ptr<GrammarCommand> FitGrammar(CLI::App& app);
std::unique_ptr<GrammarCommand> AddGrammar(CLI::App& app);
std::unique_ptr<GrammarCommand> RemoveGrammar(CLI::App& app);
std::unique_ptr<GrammarCommand> SaveGrammar(CLI::App& app);
std::unique_ptr<GrammarCommand> ConvertGrammar(CLI::App& app);

}  // namespace host

#endif  // HOST_COMMAND_GRAMMAR_PARTS_H_
