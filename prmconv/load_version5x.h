#ifndef PRMCONV_LOAD_VERSION5X_H_
#define PRMCONV_LOAD_VERSION5X_H_

#include <string_view>

#include "prmconv/load_context.h"

namespace prmconv {

// Loads a 5.1, 5.2 or 5.3 PRM or DPM file into the host and extracts the
// files a DPM carries into the work directory. False, with the host
// untouched, when the first line is none of their headers; true otherwise,
// also after a read error (shown when the file is closed).
bool LoadVersion5x(const LoadContext& ctx, std::string_view path);

}  // namespace prmconv

#endif  // PRMCONV_LOAD_VERSION5X_H_
