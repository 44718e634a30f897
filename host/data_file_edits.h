#ifndef HOST_DATA_FILE_EDITS_H_
#define HOST_DATA_FILE_EDITS_H_

#include <optional>
#include <string>

#include "pc98/dos_files.h"
#include "state/host_segment.h"
#include "util/status.h"

namespace host {

// What a user changes in the data-file table (File's Open and Remove,
// Data's Move, and the commands add and remove). Each either does all of
// it or, with its one-line reason, nothing.

// A legend cut to the 29 bytes of its field, never half a double-byte
// character.
std::string CutLegend(std::string legend);

struct NewDataFile {
  std::string path;                     // DOS path, Shift-JIS
  std::optional<int> xColumn, yColumn;  // none: the template's
  std::optional<std::string> legend;    // none: the file's name
  std::optional<int> plotKind;          // none: the template's
  std::optional<int> skipLines;         // lines before the data; none: the template's
};

// Appends a copy of the template (entry 0) for an existing file: its full
// path, the columns, the legend (cut to 29 bytes), the plot kind and the
// lines to skip.
// Answers the new entry's number.
util::Result<int> AddDataFile(pc98::DosFiles& files, const state::HostSegment& segment, const NewDataFile& file);

// Removes entry 1..count; the later ones move up and the entry left over
// at the end is cleared. Answers the removed entry's path.
util::Result<std::string> RemoveDataFile(const state::HostSegment& segment, int entry);

// Swaps entry 1..count with its neighbour above (-1) or below (+1).
util::Status MoveDataFile(const state::HostSegment& segment, int entry, int by);

}  // namespace host

#endif  // HOST_DATA_FILE_EDITS_H_
