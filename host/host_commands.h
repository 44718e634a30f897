#ifndef HOST_HOST_COMMANDS_H_
#define HOST_HOST_COMMANDS_H_

#include <string>
#include <variant>
#include <vector>

#include "graph/draw_commands.h"
#include "host/data_file_edits.h"
#include "pc98/scripted_input.h"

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
using HostCommand = std::variant<RunCommand, DumpCommand, SetCommand, ScreenCommand, ExitCommand, InteractiveCommand,
                                 HostScreenCommand, graph::PlotCommand, graph::FitCommand, AddCommand, RemoveCommand,
                                 SaveCommand, PlotParamFileCommand, ConvertCommand>;

}  // namespace host

#endif  // HOST_HOST_COMMANDS_H_
