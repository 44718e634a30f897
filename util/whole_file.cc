#include "util/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>

#include "util/escape_text.h"

namespace util {
namespace {

// Closes the descriptor it was given.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Up to `limit` bytes from `fd`; an error is its errno, or EFBIG when the
// input holds more.
int ReadUpTo(int fd, size_t limit, std::string& bytes) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  // One read of the size a file says it has, and one more to see its end,
  // both in the room reserved for them (an empty file's in the string's
  // own); past that, a block at a time.
  const bool sized = S_ISREG(st.st_mode);
  if (sized && st.st_size > 0) {
    bytes.reserve(static_cast<size_t>(std::min<uintmax_t>(static_cast<uintmax_t>(st.st_size), limit)) + 1);
  }
  constexpr size_t kBlock = 64 * 1024;
  while (true) {
    const size_t before = bytes.size();
    const size_t spare = bytes.capacity() - before;
    // Room for one byte beyond the limit, which tells an input that is too long.
    const size_t room =
        std::min(sized && spare > 0 ? spare : std::max(kBlock, spare), limit - std::min(limit, before) + 1);
    bytes.resize(before + room);
    const ssize_t n = ::read(fd, bytes.data() + before, bytes.size() - before);
    if (n < 0) {
      bytes.resize(before);
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.resize(before + static_cast<size_t>(n));
    if (bytes.size() > limit) return EFBIG;
    if (n == 0) return 0;
  }
}

Result<std::string> Bounded(int fd, size_t limit, const std::string& name) {
  std::string bytes;
  const int error = ReadUpTo(fd, limit, bytes);
  if (error == EFBIG) return Status::Error(name + " is longer than " + SizeText(limit));
  if (error == EISDIR) return Status::Error("cannot read " + name + ": it is a folder");
  if (error != 0) return Status::Error("cannot read " + name + ": " + std::strerror(error));
  return bytes;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return std::nullopt;
  std::string bytes;
  if (ReadUpTo(file.fd, std::numeric_limits<size_t>::max() - 1, bytes) != 0) return std::nullopt;
  return bytes;
}

Result<std::string> ReadBoundedFile(const std::filesystem::path& path, size_t limit, std::string_view what) {
  const std::string name = std::string(what) + " " + QuotedForTerminal(path.string());
  Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return Status::Error("cannot read " + name + ": " + std::strerror(errno));
  return Bounded(file.fd, limit, name);
}

Result<std::string> ReadBoundedInput(int fd, size_t limit, std::string_view what) {
  return Bounded(fd, limit, std::string(what));
}

std::string SizeText(size_t bytes) {
  constexpr size_t kKiB = 1024, kMiB = kKiB * 1024;
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace util
