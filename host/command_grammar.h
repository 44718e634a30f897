#ifndef HOST_COMMAND_GRAMMAR_H_
#define HOST_COMMAND_GRAMMAR_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host_commands.h"
#include "pc98/text_screen.h"
#include "util/status.h"

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

namespace host {

// The most kxhost reads of a key script (--keys, --keys-file, a run
// line's).
constexpr size_t kKeyScriptLimit = size_t{1} << 20;

class GrammarCommand;

// The commands of one host life as subcommands of a CLI11 app: kxhost's
// command line and the lines of a batch file read them with the same
// options, so the two cannot drift apart. Each command is a part of its
// own (command_grammar_parts.h) that declares its options, typed, and
// makes its HostCommand.
class CommandGrammar {
 public:
  enum class Where {
    kCommandLine,  // also "host", "batch FILE" and "demo"
    kBatchLine,    // also "screen", "screen-svg FILE" and "exit"
  };

  // Adds the commands to `app`, which must outlive the grammar.
  CommandGrammar(CLI::App& app, Where where);
  ~CommandGrammar();
  CommandGrammar(const CommandGrammar&) = delete;
  CommandGrammar& operator=(const CommandGrammar&) = delete;

  // What the parsed words ask for, once app.parse has run. Key scripts are
  // read for `geometry`, which the global options may only just have set.
  struct Chosen {
    std::optional<HostCommand> command;    // none: no command was given
    std::optional<std::string> batchFile;  // "batch FILE" ("-": standard input)
    bool demo = false;
  };
  // A usage error is one line.
  util::Result<Chosen> Take(const pc98::ScreenGeometry& geometry) const;
  // Forgets what the last parse gave, before the app parses other words.
  void Forget();

 private:
  CLI::App& app_;
  std::vector<std::unique_ptr<GrammarCommand>> commands_;
};

// A CLI11 parse failure as one line in kxhost's words (no "Run with
// --help" tail): `unknown option "--x"`, `--state needs a value`, ...
std::string UsageErrorText(const CLI::ParseError& error, const CLI::App& app);

}  // namespace host

#endif  // HOST_COMMAND_GRAMMAR_H_
