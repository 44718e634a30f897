#ifndef HOST_PARAM_WRITER_H_
#define HOST_PARAM_WRITER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "addinrt/host_info.h"
#include "param_format/host_tables.h"
#include "pc98/dos_files.h"
#include "pc98/machine.h"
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

// The header line, without its line end: the signature, the version and
// the tag of the kind. Fails when the reader would not read it back as
// that kind (a DPM whose tag is the PRM's would read as a PRM) or a CR or
// a ^Z would end it.
util::Result<std::string> HeaderLine(const addinrt::HostInfoView& info, bool dpm);

// The header line through the last HostTable11 record. Fails, naming the
// field, on a header as above, a real that is not finite or a text holding
// a CR or a ^Z: the reader would stop there or take other values.
util::Result<std::string> SettingsText(const param_format::HostTables& h, bool dpm);

// A DOS date and time as an embedded file's stamp: "1995-06-01 12:00:00".
std::string StampText(uint16_t date, uint16_t time);

// The most a DPM carries of one data file: every file is read whole into
// the DPM's text before it is written.
constexpr size_t kCarriedFileLimit = size_t{64} << 20;

// A file carried in a DPM: "[NAME] stamp", the bytes, the end marker.
// Fails on bytes the reader would not give back as they are (a ^Z, or an
// end marker within them).
util::Result<std::string> CarriedFile(std::string_view name, std::string_view stamp, std::string_view bytes);

// Whether a DOS path names a parameter file, by its extension in any
// case: .PRM, .DPM (which carries the data files), or neither.
enum class ParamFileKind { kNone, kPrm, kDpm };
ParamFileKind ParamFileKindOf(std::string_view dosPath);
// Where a save of the DOS path `dosPath` goes: its full DOS path as DOS
// names it, and its kind by the extension typed. Refused, naming what DOS
// would make of it, when that name is not a file of the kind typed: a path
// past DOS's 79 bytes (cut, into another name), or a name whose 8.3 form
// takes another extension ("X.PRM.DPM" is X.PRM).
struct ParamTarget {
  std::string path;  // Shift-JIS, "A:\DIR\NAME.DPM"
  bool dpm = false;
};
util::Result<ParamTarget> ParamTargetOf(const pc98::DosFiles& files, std::string_view dosPath);

// Writes the host's tables to the DOS path `dosPath`: a .PRM file, or a
// .DPM file that carries every data file of the table with its time
// stamp. The file is written by the one safe writer (util/safe_file.h): a
// hidden work file of its own beside the target, renamed over it, so a
// failure leaves an existing file whole and no other file behind, and two
// saves of one target leave one of them whole.
util::Status SaveParamFile(pc98::Machine& machine, const param_format::HostTables& h, std::string_view dosPath);

// The host's tables in its data segment, as a parameter file fills them.
param_format::HostTables TablesOf(const state::HostSegment& segment);

}  // namespace host

#endif  // HOST_PARAM_WRITER_H_
