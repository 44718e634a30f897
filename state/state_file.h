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

// The file a state path stands for: where its symbolic links lead (each
// relative one read from its link's folder), else the path itself. The
// file need not exist yet; a loop of links is an error.
util::Result<std::filesystem::path> ResolveStatePath(const std::filesystem::path& path);

// The temporary file process `pid` saves the state `path` through:
// ".NAME.PID.tmp" beside it.
std::filesystem::path StateTempPath(const std::filesystem::path& path, long pid);

// Removes the temporary files beside `path` that processes no longer
// running left while saving it (a live owner's stay).
void RemoveLeftTempFiles(const std::filesystem::path& path);

// Faults a test can inject into a save.
struct SaveFaults {
  std::optional<uint64_t> room;  // what still fits on the disk: a write past it fails
  bool stopWhenWritten = false;  // SIGSTOP once the temporary file is written
};

// Writes the image atomically: this process's temporary file in the same
// folder, flushed to disk, then renamed over `path` (a resolved path: a
// link there would be replaced). On an error the old file is left as it
// was.
util::Status SaveStateFile(const std::filesystem::path& path, std::span<const uint8_t> image,
                           const SaveFaults& faults = {});

}  // namespace state

#endif  // STATE_STATE_FILE_H_
