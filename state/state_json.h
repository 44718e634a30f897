#ifndef STATE_STATE_JSON_H_
#define STATE_STATE_JSON_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc98/memory.h"
#include "state/state_layout.h"
#include "util/status.h"

namespace state {

// The bytes of a table that no field names: (offset, length) runs.
std::vector<std::pair<uint16_t, uint16_t>> UnnamedRuns(const TableLayout& table);

// Every named table of the data segment at `dataSeg` as JSON: texts as
// UTF-8, far pointers "SSSS:OOOO", the unnamed bytes of a table as hex by
// offset under "unnamed".
std::string DumpStateJson(pc98::Memory& memory, uint16_t dataSeg);

// Applies one "PATH=VALUE" with a path as the dump prints it
// ("fitResult.coefficients[1]", "legendStringTable[3].stringText",
// "hostInfo.unnamed.0x0013"). A failure names the path; a value that does
// not fit its field, or would make a state kxhost refuses to load (another
// signature or version), changes nothing.
util::Status SetStateField(pc98::Memory& memory, uint16_t dataSeg, std::string_view assignment);

}  // namespace state

#endif  // STATE_STATE_JSON_H_
