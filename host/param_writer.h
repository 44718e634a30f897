#ifndef HOST_PARAM_WRITER_H_
#define HOST_PARAM_WRITER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "pc98/machine.h"
#include "prmconv/host_tables.h"
#include "state/host_segment.h"
#include "util/status.h"

namespace host {

// The host's writer of version 5.3 parameter files, the inverse of
// PRMCONV's reader: what it writes reads back to the same bytes in every
// field the layout carries. Lines end in CR LF; numbers are separated by
// one blank; reals are the shortest text that reads back to the same
// double. A text is padded with blanks to its width unless it is the last
// one on its line that is not empty; the empty texts after it are left
// out. So a text that is shorter than its width and followed by another
// comes back padded, as every text the reader takes from the middle of a
// line does.

// The shortest decimal text that the reader's number syntax reads back to
// the same 8 bytes (-0 included).
std::string RealText(double v);

// The header line through the last HostTable11 record. Fails, naming the
// field, on a real that is not finite or a text holding a CR or a ^Z:
// the reader would stop there or take other values.
util::Result<std::string> SettingsText(const prmconv::HostTables& h, bool dpm);

// A DOS date and time as an embedded file's stamp: "1995-06-01 12:00:00".
std::string StampText(uint16_t date, uint16_t time);

// A file carried in a DPM: "[NAME] stamp", the bytes, the end marker.
// Fails on bytes the reader would not give back as they are (a ^Z, or an
// end marker within them).
util::Result<std::string> CarriedFile(std::string_view name, std::string_view stamp,
                                      std::string_view bytes);

// Whether a DOS path names a parameter file, by its extension in any
// case: .PRM, .DPM (which carries the data files), or neither.
enum class ParamFileKind { kNone, kPrm, kDpm };
ParamFileKind ParamFileKindOf(std::string_view dosPath);

// Writes the host's tables to the DOS path `dosPath`: a .PRM file, or a
// .DPM file that carries every data file of the table with its time
// stamp. The file is written beside the target and renamed over it, so a
// failure leaves an existing file whole and no other file behind.
util::Status SaveParamFile(pc98::Machine& machine, const prmconv::HostTables& h,
                           std::string_view dosPath);

// The host's tables in its data segment, as a parameter file fills them.
prmconv::HostTables TablesOf(const state::HostSegment& segment);

}  // namespace host

#endif  // HOST_PARAM_WRITER_H_
