#include "host/host_commands.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "host/command_grammar.h"

namespace host {
namespace {

// The next blank-separated word of `rest`, taken off its front.
std::string_view TakeWord(std::string_view& rest) {
  size_t i = 0;
  while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
  size_t start = i;
  while (i < rest.size() && rest[i] != ' ' && rest[i] != '\t') ++i;
  std::string_view word = rest.substr(start, i - start);
  rest.remove_prefix(i);
  return word;
}

// The words of a batch line as the grammar reads them. A run line's script
// is the rest of the line after the add-in's name and the options the run
// command knows (one blank after them is a separator; the script keeps the
// others), handed over as its --keys.
std::vector<std::string> LineWords(std::string_view line, const CLI::App& grammar) {
  std::vector<std::string> words;
  std::string_view rest = line;
  for (std::string_view w = TakeWord(rest); !w.empty(); w = TakeWord(rest)) {
    if (w.front() == '"') {
      // A quoted word runs to the next quote, blanks and all.
      rest = line.substr(static_cast<size_t>(w.data() - line.data()) + 1);
      const size_t close = rest.find('"');
      words.emplace_back(rest.substr(0, close));
      rest.remove_prefix(close == std::string_view::npos ? rest.size() : close + 1);
      continue;
    }
    words.emplace_back(w);
    if (words.size() == 1 && w == "run") {
      std::string_view name = TakeWord(rest);
      if (name.empty()) break;
      words.emplace_back(name);
      const CLI::App* run = grammar.get_subcommand("run");
      while (true) {
        std::string_view before = rest;
        std::string_view word = TakeWord(rest);
        const CLI::Option* option = word.size() > 2 && word.substr(0, 2) == "--" && word != "--keys"
                                        ? run->get_option_no_throw(std::string(word))
                                        : nullptr;
        if (option == nullptr) {
          rest = before;
          break;
        }
        words.emplace_back(word);
        // An option with a value takes the next word as it.
        if (option->get_items_expected_min() > 0) {
          if (std::string_view value = TakeWord(rest); !value.empty()) words.emplace_back(value);
        }
      }
      if (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.remove_prefix(1);
      if (!rest.empty()) words.push_back("--keys=" + std::string(rest));
      break;
    }
  }
  return words;
}

// The command of one line; none for a blank line or a comment.
util::Result<std::optional<HostCommand>> ParseLine(std::string_view line,
                                                   const pc98::ScreenGeometry& g) {
  std::string_view rest = line;
  std::string_view first = TakeWord(rest);
  if (first.empty() || first[0] == '#') return std::optional<HostCommand>();
  CLI::App app{"batch line", "batch"};
  CommandGrammar grammar(app, CommandGrammar::Where::kBatchLine);
  std::vector<std::string> words = LineWords(line, app);
  const auto named = [&](const CLI::App* sub) { return sub->check_name(words[0]); };
  if (app.get_subcommands(named).empty()) {
    return util::Status::Error("unknown command \"" + words[0] + "\"");
  }
  std::reverse(words.begin(), words.end());
  try {
    app.parse(words);
  } catch (const CLI::CallForHelp&) {
    return util::Status::Error("\"" + words.back() + " --help\" is for the command line");
  } catch (const CLI::ParseError& e) {
    return util::Status::Error(UsageErrorText(e, app));
  }
  util::Result<CommandGrammar::Chosen> chosen = grammar.Take(g);
  if (!chosen) return chosen.status();
  if (auto* run = std::get_if<RunCommand>(&*chosen->command)) run->report = true;
  return std::move(chosen->command);
}

}  // namespace

util::Result<std::vector<HostCommand>> ParseBatch(std::string_view text,
                                                  const pc98::ScreenGeometry& geometry) {
  std::vector<HostCommand> commands;
  int number = 0;
  while (!text.empty()) {
    ++number;
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    util::Result<std::optional<HostCommand>> command = ParseLine(line, geometry);
    if (!command) return command.status().Context("batch line " + std::to_string(number));
    if (*command) commands.push_back(std::move(**command));
  }
  return commands;
}

}  // namespace host
