#ifndef HOST_TABLE_COMMANDS_H_
#define HOST_TABLE_COMMANDS_H_

#include <ostream>

#include "host/host_commands.h"
#include "pc98/machine.h"
#include "state/host_segment.h"
#include "util/status.h"

namespace host {

// The bodies of "add" and "remove": the table's edit, then one line that
// says what it did ("entry 3: A:\DATA\RUN1.DAT", with the name typed when
// the DOS name is another; "removed entry 3: A:\DATA\RUN1.DAT"). A failure
// changes nothing.
util::Status RunAdd(pc98::Machine& machine, const state::HostSegment& segment, const AddCommand& add,
                    std::ostream& out);
util::Status RunRemove(const state::HostSegment& segment, const RemoveCommand& remove, std::ostream& out);

}  // namespace host

#endif  // HOST_TABLE_COMMANDS_H_
