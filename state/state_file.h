#ifndef STATE_STATE_FILE_H_
#define STATE_STATE_FILE_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace state {

// The state file is the host's data segment image and nothing else.
constexpr size_t kStateSize = 65536;

struct StateLoad {
  bool found = false;          // false: no such file, start from the defaults
  std::vector<uint8_t> bytes;  // kStateSize bytes when found
  std::string error;           // a file that is there but is no state
};

// Reads and checks a state file: its size and the HostInfo signature.
StateLoad LoadStateFile(const std::filesystem::path& path);

// "" when `image` looks like a host data segment, else why not.
std::string CheckStateImage(std::span<const uint8_t> image);

// Writes the image atomically: a temporary file in the same folder,
// flushed to disk, then renamed over `path`. Answers "" or the error; on
// an error the old file is left as it was. `room`, for tests, is what
// still fits on the disk: a write past it fails as on a full disk.
std::string SaveStateFile(const std::filesystem::path& path, std::span<const uint8_t> image,
                          std::optional<uint64_t> room = std::nullopt);

}  // namespace state

#endif  // STATE_STATE_FILE_H_
