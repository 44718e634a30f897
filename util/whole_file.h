#ifndef UTIL_WHOLE_FILE_H_
#define UTIL_WHOLE_FILE_H_

#include <filesystem>
#include <optional>
#include <string>

namespace util {

// Every byte of a host file; none when it cannot be opened or read. (A
// host file is written by safe_file.h alone.)
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace util

#endif  // UTIL_WHOLE_FILE_H_
