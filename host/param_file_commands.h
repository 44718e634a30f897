#ifndef HOST_PARAM_FILE_COMMANDS_H_
#define HOST_PARAM_FILE_COMMANDS_H_

#include <cstdint>
#include <ostream>
#include <string>

#include "graph/progress.h"
#include "host/host_commands.h"
#include "pc98/machine.h"
#include "state/host_segment.h"
#include "util/status.h"

namespace host {

// The commands on parameter files. Each takes its files as typed (host
// or DOS paths, path_argument.h) and fails with one line that changes
// nothing.

// "save FILE": the host's tables as a version 5.3 PRM or DPM; prints
// "saved DOSPATH", with the name typed when DOS gives another and a word
// on the fit result, which such a file does not hold.
util::Status RunSave(pc98::Machine& machine, const state::HostSegment& segment, const SaveCommand& save,
                     std::ostream& out);

// What a saved file leaves out of the host's tables that a user would miss:
// "" or "without the fit result ..." (a 5.3 file holds the fit's settings,
// not a fit made).
std::string NotInTheFile(const state::HostSegment& segment);

// "plot PARAMFILE": the graph of the file's tables, read into tables of
// their own (the host's stay as they are; a DPM's files go to a private
// folder, so nothing is written but the picture). `owner` is the host's
// program block, which the tables' memory belongs to while they live.
util::Status RunPlotParamFile(pc98::Machine& machine, uint16_t owner, const PlotParamFileCommand& plot,
                              std::ostream& out, graph::Progress* progress);

// "convert OLD NEW": OLD read as PRMCONV reads it into tables of their own
// and written as NEW, version 5.3. A NEW.DPM carries OLD's data files; a
// NEW.PRM names them, so those a DPM carried are written into the host's
// work directory first, where one already there must hold the same bytes.
// Prints "converted OLD to NEW" and what it wrote or left out.
util::Status RunConvert(pc98::Machine& machine, uint16_t owner, const state::HostSegment& segment,
                        const ConvertCommand& convert, std::ostream& out);

}  // namespace host

#endif  // HOST_PARAM_FILE_COMMANDS_H_
