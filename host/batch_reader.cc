#include "host/batch_reader.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>

#include "host/command_grammar.h"
#include "util/escape_text.h"
#include "util/whole_file.h"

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
util::Result<std::vector<std::string>> LineWords(std::string_view line, const CLI::App& grammar) {
  std::vector<std::string> words;
  std::string_view rest = line;
  for (std::string_view w = TakeWord(rest); !w.empty(); w = TakeWord(rest)) {
    if (w.front() == '"') {
      // A quoted word runs to the next quote, blanks and all.
      rest = line.substr(static_cast<size_t>(w.data() - line.data()) + 1);
      const size_t close = rest.find('"');
      if (close == std::string_view::npos) return util::Status::Error("a quote is not closed");
      words.emplace_back(rest.substr(0, close));
      rest.remove_prefix(close + 1);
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

}  // namespace

// The batch lines' grammar, built once and read again for every line.
class BatchReader::LineParser {
 public:
  LineParser() : grammar_(app_, CommandGrammar::Where::kBatchLine) {}

  // The command of one line; none for a blank line or a comment.
  util::Result<std::optional<HostCommand>> Parse(std::string_view line, const pc98::ScreenGeometry& g) {
    std::string_view rest = line;
    std::string_view first = TakeWord(rest);
    if (first.empty() || first[0] == '#') return std::optional<HostCommand>();
    util::Result<std::vector<std::string>> taken = LineWords(line, app_);
    if (!taken) return taken.status();
    std::vector<std::string> words = std::move(taken).value();
    const auto named = [&](const CLI::App* sub) { return sub->check_name(words[0]); };
    if (app_.get_subcommands(named).empty()) {
      return util::Status::Error("unknown command " + util::QuotedForTerminal(words[0]));
    }
    const std::string name = words[0];
    std::reverse(words.begin(), words.end());
    grammar_.Forget();
    try {
      app_.parse(words);  // takes the words it reads off the vector
    } catch (const CLI::CallForHelp&) {
      return util::Status::Error(util::QuotedForTerminal(name + " --help") + " is for the command line");
    } catch (const CLI::ParseError& e) {
      return util::Status::Error(UsageErrorText(e, app_));
    }
    util::Result<CommandGrammar::Chosen> chosen = grammar_.Take(g);
    if (!chosen) return chosen.status();
    if (auto* run = std::get_if<RunCommand>(&*chosen->command)) run->report = true;
    return std::move(chosen->command);
  }

 private:
  CLI::App app_{"batch line", "batch"};
  CommandGrammar grammar_;
};

BatchReader::BatchReader() : lines_(std::make_unique<LineParser>()) {}
BatchReader::~BatchReader() = default;

util::Result<Batch> ParseBatch(std::string_view text, const pc98::ScreenGeometry& geometry) {
  return BatchReader().Read(text, geometry);
}

util::Result<Batch> BatchReader::Read(std::string_view text, const pc98::ScreenGeometry& geometry) {
  Batch batch;
  int number = 0;
  while (!text.empty()) {
    ++number;
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    util::Result<std::optional<HostCommand>> command = lines_->Parse(line, geometry);
    if (!command) return command.status().Context("batch line " + std::to_string(number));
    if (*command) {
      batch.commands.push_back(std::move(**command));
      batch.lines.push_back(number);
    }
  }
  return batch;
}

util::Result<std::string> ReadBatchText(const std::string& path) {
  if (path == "-") return util::ReadBoundedInput(STDIN_FILENO, kBatchLimit, "the batch on standard input");
  return util::ReadBoundedFile(path, kBatchLimit, "the batch file");
}

}  // namespace host
