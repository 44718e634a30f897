#ifndef UTIL_WHOLE_FILE_H_
#define UTIL_WHOLE_FILE_H_

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "util/status.h"

namespace util {

// Every byte of a host file; none when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Writes `bytes` as the whole of a host file, made or emptied first; a
// failure names the file.
Status WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace util

#endif  // UTIL_WHOLE_FILE_H_
