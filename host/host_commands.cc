#include "host/host_commands.h"

#include "host/add_ins.h"
#include "pc98/key_script.h"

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

std::string ParseLine(std::string_view line, const pc98::ScreenGeometry& g, BatchParse& out) {
  std::string_view rest = line;
  std::string_view cmd = TakeWord(rest);
  if (cmd.empty() || cmd[0] == '#') return "";
  if (cmd == "dump" || cmd == "screen" || cmd == "exit") {
    if (!TakeWord(rest).empty()) return "\"" + std::string(cmd) + "\" takes nothing more";
    if (cmd == "dump") out.commands.push_back(DumpCommand{});
    if (cmd == "screen") out.commands.push_back(ScreenCommand{});
    if (cmd == "exit") out.commands.push_back(ExitCommand{});
    return "";
  }
  if (cmd == "plot" || cmd == "fit") {
    std::vector<std::string> words;
    for (std::string_view w = TakeWord(rest); !w.empty(); w = TakeWord(rest)) words.emplace_back(w);
    if (cmd == "plot") {
      graph::PlotCommand plot;
      std::string why = graph::ParsePlotCommand(words, plot);
      if (why.empty()) out.commands.push_back(std::move(plot));
      return why;
    }
    graph::FitCommand fit;
    std::string why = graph::ParseFitCommand(words, fit);
    if (why.empty()) out.commands.push_back(fit);
    return why;
  }
  if (cmd != "run") return "unknown command \"" + std::string(cmd) + "\"";
  std::string_view name = TakeWord(rest);
  if (name.empty()) return "run needs an add-in name";
  RunCommand run;
  run.name = AddInName(name);
  if (run.name.empty()) return "unknown add-in \"" + std::string(name) + "\"";
  run.report = true;
  while (true) {
    std::string_view before = rest;
    std::string_view word = TakeWord(rest);
    if (word == "--screen") {
      run.screen = true;
    } else if (word == "--attrs") {
      run.attrs = true;
    } else {
      rest = before;
      break;
    }
  }
  // One blank separates the options from the script; the script keeps the
  // blanks after it.
  if (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.remove_prefix(1);
  pc98::KeyScript script = pc98::ParseKeyScript(rest, g);
  if (!script.ok()) return script.error;
  run.script = std::move(script.events);
  out.commands.push_back(std::move(run));
  return "";
}

}  // namespace

BatchParse ParseBatch(std::string_view text, const pc98::ScreenGeometry& geometry) {
  BatchParse out;
  int number = 0;
  while (!text.empty()) {
    ++number;
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string why = ParseLine(line, geometry, out);
    if (!why.empty()) {
      out.commands.clear();
      out.error = "batch line " + std::to_string(number) + ": " + why;
      return out;
    }
  }
  return out;
}

}  // namespace host
