#ifndef HOST_HOST_COMMANDS_H_
#define HOST_HOST_COMMANDS_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "graph/draw_commands.h"
#include "host/data_file_edits.h"
#include "pc98/scripted_input.h"
#include "pc98/text_screen.h"
#include "util/status.h"

namespace host {

// What the host does in one life, in order.
struct RunCommand {
  std::string name;  // the add-in's registered name
  std::vector<pc98::ScriptEvent> script;
  bool screen = false;  // print text memory as the add-in left it
  bool attrs = false;   // with the attribute bytes (implies the screen)
  bool report = false;  // print "NAME exit N" (batch runs)
  // No script was given on the command line: on a terminal the person
  // there types.
  bool interactive = false;
  std::string screenSvg;  // also write text memory as SVG into this host file
};
struct DumpCommand {};
struct SetCommand {
  std::vector<std::string> assignments;
};
struct ScreenCommand {
  std::string svgFile;  // the host's screen as SVG into this file; "": as text
};
struct ExitCommand {};
// The host's own screen for a person at the terminal, until "Quit"; then
// the host's life ends.
struct InteractiveCommand {};
// The same screen played by a key script, until "Quit" or the script's
// end; the screen is printed or written as it is then.
struct HostScreenCommand {
  std::vector<pc98::ScriptEvent> script;
  bool screen = false;
  bool attrs = false;
  std::string screenSvg;
};
// "add PATH [--x N] [--y N] [--legend TEXT] [--plot-kind K] [--skip N]": a data file
// appended from the template; "remove ENTRY"; "save FILE.PRM|FILE.DPM".
// The command carries what the table's edit takes, field for field; its
// path is the argument as typed, a host or a DOS path (path_argument.h),
// made the entry's DOS path when the command runs.
struct AddCommand : NewDataFile {
  std::string typedPath;  // UTF-8
};
struct RemoveCommand {
  int entry = 0;
};
struct SaveCommand {
  std::string path;  // as typed, UTF-8: a host or a DOS path
};
// "plot PARAMFILE [--out FILE] [--text]": the graph of a parameter file's
// tables, the host's own untouched.
struct PlotParamFileCommand {
  std::string paramFile;  // as typed, UTF-8
  graph::PlotCommand plot;
};
// "convert OLD NEW": a parameter file of any version PRMCONV reads
// written as version 5.3, the host's tables untouched.
struct ConvertCommand {
  std::string from, to;  // as typed, UTF-8
};
using HostCommand = std::variant<RunCommand, DumpCommand, SetCommand, ScreenCommand, ExitCommand,
                                 InteractiveCommand, HostScreenCommand, graph::PlotCommand,
                                 graph::FitCommand, AddCommand, RemoveCommand, SaveCommand,
                                 PlotParamFileCommand, ConvertCommand>;


// One command a line: "run NAME [--screen] [--attrs] [--screen-svg FILE]
// [SCRIPT]", "screen", "screen-svg FILE", "dump", "set", "exit",
// "plot [PARAMFILE] [--out FILE] [--text]", "fit ENTRY MODEL", "add",
// "remove", "save", "convert", read by the command line's grammar (command_grammar.h). Blank
// lines and lines starting with "#" are skipped. The script is the rest of
// the line after the options; other words are separated by blanks, and
// "double quotes" keep blanks in one. Every line is checked (add-in names,
// scripts, the files' extensions, the quotes) before anything runs. A
// failure names the line.
struct Batch {
  std::vector<HostCommand> commands;
  std::vector<int> lines;  // the line of each command, from 1
};
util::Result<Batch> ParseBatch(std::string_view text, const pc98::ScreenGeometry& geometry);

// The same with one grammar for every batch it reads, built once: for a
// caller that reads many.
class BatchReader {
 public:
  BatchReader();
  ~BatchReader();
  BatchReader(const BatchReader&) = delete;
  BatchReader& operator=(const BatchReader&) = delete;
  util::Result<Batch> Read(std::string_view text, const pc98::ScreenGeometry& geometry);

 private:
  class LineParser;
  std::unique_ptr<LineParser> lines_;
};

// The text of a batch file, or of standard input for "-", up to
// kBatchLimit bytes.
util::Result<std::string> ReadBatchText(const std::string& path);

}  // namespace host

#endif  // HOST_HOST_COMMANDS_H_
