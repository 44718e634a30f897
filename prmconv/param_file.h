#ifndef PRMCONV_PARAM_FILE_H_
#define PRMCONV_PARAM_FILE_H_

#include <functional>
#include <string>
#include <string_view>

#include "prmconv/load_context.h"
#include "prmconv/param_reader.h"

namespace prmconv {

// Reads the rest of a parameter file when its first line is the reader's
// own; false, with nothing read, when it is not.
using ParamFileReader = std::function<bool(const std::string& header, ParamReader& r)>;

// Opens a parameter file, reads its first line and hands it to `read`.
// Whatever the header, the file is then closed and a pending I/O error
// shown. Returns what `read` said.
bool ReadParamFile(const LoadContext& ctx, std::string_view path, const ParamFileReader& read);

}  // namespace prmconv

#endif  // PRMCONV_PARAM_FILE_H_
