#ifndef STATE_STATE_FILE_H_
#define STATE_STATE_FILE_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "util/safe_file.h"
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

// Whether `image` is a data segment of this host, and why not: its size,
// and the signature, version and version character every add-in's
// handshake compares (a state of another version would link no add-in).
util::Status CheckStateImage(std::span<const uint8_t> image);

// The file a state path stands for: where its symbolic links lead (each
// relative one read from its link's folder), else the path itself. The
// file need not exist yet; a loop of links is an error.
util::Result<std::filesystem::path> ResolveStatePath(const std::filesystem::path& path);

// Whether a host life may save the state `path` (a resolved path): the
// file, when it is there, and its folder are writable. A file or folder
// without write permission counts as read-only for root too.
util::Status CheckStateWritable(const std::filesystem::path& path);

// Writes the image as the state `path` (a resolved path) with the one safe
// writer: whole or not at all, the old file left as it was on an error.
util::Status SaveStateFile(const std::filesystem::path& path, std::span<const uint8_t> image,
                           const util::WriteFaults& faults = {});

}  // namespace state

#endif  // STATE_STATE_FILE_H_
