#ifndef UTIL_WHOLE_FILE_H_
#define UTIL_WHOLE_FILE_H_

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "util/status.h"

namespace util {

// Every byte of a host file; none when it cannot be opened or read. (A
// host file is written by safe_file.h alone.)
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// An input read whole from outside (a batch, a key script), up to `limit`
// bytes. Reading stops as soon as there is more, so an input without end
// (/dev/zero) costs no more than the limit. A failure names the input,
// `what` and then the file: `cannot read the batch file "b": No such file
// or directory`, `the batch file "/dev/zero" is longer than 4 MiB`.
Result<std::string> ReadBoundedFile(const std::filesystem::path& path, size_t limit, std::string_view what);
// The same from an open descriptor (standard input), named by `what` alone.
Result<std::string> ReadBoundedInput(int fd, size_t limit, std::string_view what);

// A size as a limit is stated: "4 MiB", "64 KiB", "100 bytes".
std::string SizeText(size_t bytes);

}  // namespace util

#endif  // UTIL_WHOLE_FILE_H_
