#ifndef HOST_HOST_PROGRAM_H_
#define HOST_HOST_PROGRAM_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "graph/fit_curve.h"
#include "graph/graph_display.h"
#include "host/file_undo.h"
#include "host/help_board.h"
#include "host/host_commands.h"
#include "pc98/input_source.h"
#include "pc98/program.h"
#include "state/host_segment.h"
#include "util/status.h"

namespace pc98 {
class DosFiles;
class Machine;
}

namespace host {

// What one host life is asked to do.
struct HostConfig {
  bool hiRes = false;
  std::string workDirectory;                   // Shift-JIS, ending in "\"
  std::optional<std::vector<uint8_t>> state;   // a saved data segment, or the defaults
  std::vector<HostCommand> commands;
  // A batch: the line of each command. Then the commands are all or
  // nothing: a failure names its line, the state is not saved and the
  // files the batch wrote are put back.
  std::vector<int> batchLines;
  std::ostream* out = nullptr;                 // dumps, screens, "NAME exit N"
  pc98::InputSource* terminal = nullptr;       // keys and mouse of the interactive screen
  graph::GraphDisplay* graphDisplay = nullptr;        // where its "Plot" shows the graph
  HelpBoard* help = nullptr;                   // the English help line below the screen
  graph::Progress* progress = nullptr;         // long reads of plot and fit
};

// What it came to.
struct HostOutcome {
  int status = 0;           // the last add-in's exit code
  util::Status failure;     // the host's own failure, one line
  bool saveState = true;    // false after a refused `set` or a failed batch
  FileUndo written;         // a batch's files as they were before it
  std::vector<uint8_t> imageAtStart;  // the data segment as the commands found it
  std::vector<uint8_t> image;         // the data segment as the host ended
  uint16_t psp = 0, dataSeg = 0;
  // What the host's own entries were asked.
  int serviceCalls = 0;
  uint16_t lastServiceCode = 0xFFFF;
  int exitProcedureCalls = 0;
};

// The host files `command` writes, beside what its add-in writes in the
// machine's drives: what a batch keeps to put back.
std::vector<std::filesystem::path> HostFilesWrittenBy(pc98::DosFiles& files, const HostCommand& command);

// The host as a program of the machine ("KURVEX"). It allocates its data
// segment in the arena, fills it (or loads the saved state), puts its own
// HostService and exit procedure into its program block, draws its screen
// and runs the commands. At the end of its life it calls HostExitHook,
// copies the data segment out and ends, so DOS frees all it owns.
class HostProgram : public pc98::Program {
 public:
  static constexpr const char* kName = "KURVEX";
  static constexpr uint16_t kImageParagraphs = 0x10;
  // Where the two entries lie in the host's image.
  static constexpr uint16_t kServiceOffset = 0x0000, kExitOffset = 0x0010;

  HostProgram(const HostConfig& config, HostOutcome& outcome) : config_(config), outcome_(outcome) {}
  int Main(pc98::Machine& machine, const std::vector<std::string>& args) override;

 private:
  // One command; false when the host's life ends with it.
  bool RunCommandOf(pc98::Machine& machine, const state::HostSegment& segment, const HostCommand& command);
  bool Run(pc98::Machine& machine, const RunCommand& run);
  bool Interactive(pc98::Machine& machine, pc98::InputSource* input);
  void ScriptedHost(pc98::Machine& machine, const HostScreenCommand& host);
  bool Set(pc98::Machine& machine, const SetCommand& set);
  void PrintScreen(pc98::Machine& machine, bool attrs) const;
  util::Status WriteScreenSvg(pc98::Machine& machine, const std::string& path) const;
  // --screen, --attrs and --screen-svg; false when the SVG cannot be
  // written (the failure then names `what`).
  bool ShowScreen(pc98::Machine& machine, bool screen, bool attrs, const std::string& svg,
                  const std::string& what);

  const HostConfig& config_;
  HostOutcome& outcome_;
  graph::FittedEntry lastFit_;  // where the fit curve of a later plot goes
};

}  // namespace host

#endif  // HOST_HOST_PROGRAM_H_
