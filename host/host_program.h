#ifndef HOST_HOST_PROGRAM_H_
#define HOST_HOST_PROGRAM_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "graph/fit_curve.h"
#include "host/file_undo.h"
#include "host/front_end.h"
#include "host/host_commands.h"
#include "host/host_numbers.h"
#include "pc98/program.h"
#include "state/host_segment.h"
#include "util/status.h"

namespace pc98 {
class DosFiles;
class Machine;
}  // namespace pc98

namespace host {

// What one host life is asked to do.
struct HostConfig {
  bool hiRes = false;
  std::string workDirectory;                  // Shift-JIS, ending in "\"
  std::optional<std::vector<uint8_t>> state;  // a saved data segment, or the defaults
  std::vector<HostCommand> commands;
  // A batch: the line of each command. Then the commands are all or
  // nothing: a failure names its line, the state is not saved and the
  // files the batch wrote are put back.
  std::vector<int> batchLines;
};

// What it came to.
struct HostOutcome {
  int status = 0;            // the last add-in's exit code
  util::Status failure;      // the host's own failure, one line
  bool interrupted = false;  // Ctrl+C at the quit question ended it
  bool saveState = true;     // false after a refused `set`, a failed batch or an interrupt
  // What the program the host's key script played waited in when the
  // script ran out (help_lines.h WaitingIn), for the line that says so.
  std::string exhaustedIn;
  FileUndo written;                   // a batch's files as they were before it
  std::vector<uint8_t> imageAtStart;  // the data segment as the commands found it
  std::vector<uint8_t> image;         // the data segment as the host ended
  uint16_t psp = 0, dataSeg = 0;
  // What the host's own entries were asked.
  int serviceCalls = 0;
  uint16_t lastServiceCode = 0xFFFF;
  int exitProcedureCalls = 0;
};

// "input script exhausted while WHO waits for input", then where it waits
// (help_lines.h WaitingIn) when that is known.
std::string ExhaustedText(std::string_view who, std::string_view waiting);

// The host files `command` writes, beside what its add-in writes in the
// machine's drives: what a batch keeps to put back.
std::vector<std::filesystem::path> HostFilesWrittenBy(pc98::DosFiles& files, const HostCommand& command);

// The host as a program of the machine ("KURVEX"). It allocates its data
// segment in the arena, fills it (or loads the saved state), puts its own
// HostService and exit procedure into its program block, draws its screen
// and runs the commands, each of which answers a Status; the first that
// fails ends the life and is its failure. At the end of its life it calls
// HostExitHook, copies the data segment out and ends, so DOS frees all it
// owns. Dumps, screens and the lines of the commands go to `out`.
class HostProgram : public pc98::Program {
 public:
  static constexpr const char* kName = "KURVEX";
  static constexpr uint16_t kImageParagraphs = 0x10;
  // Where the two entries lie in the host's image.
  static constexpr uint16_t kServiceOffset = 0x0000, kExitOffset = 0x0010;

  HostProgram(const HostConfig& config, const FrontEnd& frontEnd, std::ostream& out, HostOutcome& outcome)
      : config_(config), frontEnd_(frontEnd), out_(out), outcome_(outcome) {}
  int Main(pc98::Machine& machine, const std::vector<std::string>& args) override;

 private:
  util::Status RunCommandOf(pc98::Machine& machine, const state::HostSegment& segment, const HostCommand& command);
  util::Status Run(pc98::Machine& machine, const RunCommand& run);
  // The host's own screen on `input` until Quit, the end of the input, or
  // an add-in that ended the life.
  util::Status Interactive(pc98::Machine& machine, pc98::InputSource* input);
  util::Status ScriptedHost(pc98::Machine& machine, const HostScreenCommand& host);
  util::Status Set(pc98::Machine& machine, const SetCommand& set);
  void PrintScreen(pc98::Machine& machine, bool attrs) const;
  util::Status WriteScreenSvg(pc98::Machine& machine, const std::string& path) const;
  // --screen, --attrs and --screen-svg.
  util::Status ShowScreen(pc98::Machine& machine, bool screen, bool attrs, const std::string& svg) const;
  HostNumbers numbers() const { return {outcome_.psp, outcome_.dataSeg}; }

  const HostConfig& config_;
  const FrontEnd& frontEnd_;
  std::ostream& out_;
  HostOutcome& outcome_;
  graph::FittedEntry lastFit_;  // where the fit curve of a later plot goes
  std::string running_;         // the add-in the host's screen runs now
};

}  // namespace host

#endif  // HOST_HOST_PROGRAM_H_
