#ifndef ADDINRT_FILE_NAMES_H_
#define ADDINRT_FILE_NAMES_H_

#include <string>
#include <string_view>

#include "pc98/dos_files.h"

namespace addinrt {

// Completes a typed path in place into a full path of at most 79 bytes: a
// directory gets "\", an empty name "*", an empty extension `defaultExt`.
// `dir`, `name` and `ext` get the parts.
void CompleteFileName(pc98::DosFiles& files, std::string& path, std::string& dir, std::string& name, std::string& ext,
                      std::string_view defaultExt);

// The name and extension of a path ("" for "").
std::string NameWithoutDirectory(std::string_view path);

}  // namespace addinrt

#endif  // ADDINRT_FILE_NAMES_H_
