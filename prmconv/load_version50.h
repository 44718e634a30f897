#ifndef PRMCONV_LOAD_VERSION50_H_
#define PRMCONV_LOAD_VERSION50_H_

#include <string_view>

#include "prmconv/load_context.h"

namespace prmconv {

// Loads a 5.0 PRM file into the host, converting its older values on the
// way. False, with the host untouched, when the first line is not the 5.0
// header; true otherwise, also after a read error (shown when the file is
// closed).
bool LoadVersion50(const LoadContext& ctx, std::string_view path);

}  // namespace prmconv

#endif  // PRMCONV_LOAD_VERSION50_H_
