#ifndef PRMCONV_EMBEDDED_FILES_H_
#define PRMCONV_EMBEDDED_FILES_H_

#include <string>
#include <string_view>

#include "pc98/text_file.h"
#include "prmconv/load_context.h"

namespace prmconv {

// The text of the error box for a carried file whose name would lead out
// of the work directory.
std::string UnsafeNameMessage(std::string_view name);

// Extracts the files that a DPM carries after its settings into the work
// directory, up to the end of `dpm`: asks before overwriting, copies each
// byte for byte up to its end marker, sets its time stamp when `stamped`
// (5.2 and 5.3) and shows its I/O error, if any. A read error of the DPM
// itself stops the extraction and stays pending.
void ExtractEmbeddedFiles(const LoadContext& ctx, pc98::TextFile& dpm, bool stamped);

// How a copy up to the end marker ended.
enum class CopyEnd { kMarker, kEndOfFile, kReadError };

// Copies the bytes of `in` up to the end marker into `out` (nullptr: passes
// them over). A failed write stops the writing, with its code in
// `writeError`, but not the reading, so `in` stays in step.
CopyEnd CopyToMarker(pc98::TextFile& in, pc98::TextFile* out, pc98::IoStatus& io, int& writeError);

}  // namespace prmconv

#endif  // PRMCONV_EMBEDDED_FILES_H_
