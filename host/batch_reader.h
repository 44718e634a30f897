#ifndef HOST_BATCH_READER_H_
#define HOST_BATCH_READER_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_commands.h"
#include "pc98/text_screen.h"
#include "util/status.h"

namespace host {

// The most kxhost reads of a batch (a file or standard input).
constexpr size_t kBatchLimit = size_t{4} << 20;

// One command a line: "run NAME [--screen] [--attrs] [--screen-svg FILE]
// [SCRIPT]", "screen", "screen-svg FILE", "dump", "set", "exit",
// "plot [PARAMFILE] [--out FILE] [--text]", "fit ENTRY MODEL", "add",
// "remove", "save", "convert", read by the command line's grammar
// (command_grammar.h). Blank lines and lines starting with "#" are
// skipped. The script is the rest of the line after the options; other
// words are separated by blanks, and "double quotes" keep blanks in one.
// Every line is checked (add-in names, scripts, the files' extensions, the
// quotes) before anything runs. A failure names the line.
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

#endif  // HOST_BATCH_READER_H_
