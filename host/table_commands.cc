#include "host/table_commands.h"

#include "host/data_file_edits.h"
#include "host/path_argument.h"
#include "pc98/sjis.h"

namespace host {

util::Status RunAdd(pc98::Machine& machine, const state::HostSegment& segment, const AddCommand& add,
                    std::ostream& out) {
  util::Result<DosPathArgument> path = DosPathOf(machine.files(), add.typedPath, PathWanted::kFile);
  if (!path) return path.status().Context("add");
  NewDataFile file = add;
  file.path = path->dosPath;
  util::Result<int> entry = AddDataFile(machine.files(), segment, file);
  if (!entry) return entry.status().Context("add " + pc98::SjisToUtf8(path->dosPath));
  out << "entry " << *entry << ": " << pc98::SjisToUtf8(segment.dataFileTable().entry(*entry).path()) << path->Note()
      << "\n";
  return {};
}

util::Status RunRemove(const state::HostSegment& segment, const RemoveCommand& remove, std::ostream& out) {
  util::Result<std::string> path = RemoveDataFile(segment, remove.entry);
  if (!path) return path.status().Context("remove");
  out << "removed entry " << remove.entry << ": " << pc98::SjisToUtf8(*path) << "\n";
  return {};
}

}  // namespace host
