#ifndef STATE_STATE_FILE_H_
#define STATE_STATE_FILE_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "util/status.h"

namespace state {

// The state file is the host's data segment image and nothing else.
constexpr size_t kStateSize = 65536;

// A state file's image: kStateSize bytes, or none when there is no such
// file yet (a host then starts from the defaults).
using StateImage = std::optional<std::vector<uint8_t>>;

// Reads and checks a state file: its size and the HostInfo signature. A
// file that is there but is no state is an error.
util::Result<StateImage> LoadStateFile(const std::filesystem::path& path);

// Whether `image` looks like a host data segment, and why not.
util::Status CheckStateImage(std::span<const uint8_t> image);

// Writes the image atomically: a temporary file in the same folder,
// flushed to disk, then renamed over `path`. On an error the old file is
// left as it was. `room`, for tests, is what still fits on the disk: a
// write past it fails as on a full disk.
util::Status SaveStateFile(const std::filesystem::path& path, std::span<const uint8_t> image,
                           std::optional<uint64_t> room = std::nullopt);

}  // namespace state

#endif  // STATE_STATE_FILE_H_
