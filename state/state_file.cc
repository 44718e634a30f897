#include "state/state_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "addinrt/host_area.h"
#include "addinrt/host_info.h"
#include "util/escape_text.h"
#include "util/utf8.h"

namespace state {
namespace {

std::string Quoted(const std::filesystem::path& p) { return util::QuotedForTerminal(p.string()); }

// More links than this in a row is a loop, as the kernel counts.
constexpr int kMaxLinks = 40;

// A text of HostInfo as the image holds it: its length byte, at most
// `capacity` characters.
std::string ImageText(std::span<const uint8_t> image, int offset, size_t capacity) {
  const size_t at = addinrt::HostOffset(addinrt::HostPointer::kHostInfo) + static_cast<size_t>(offset);
  const size_t length = std::min<size_t>(image[at], capacity);
  return std::string(reinterpret_cast<const char*>(&image[at + 1]), length);
}

std::string SizeText(uintmax_t size) {
  return std::to_string(size) + " bytes, not the " + std::to_string(kStateSize) + " of a host data segment";
}

// Read-only for this process, or with no write permission at all (which
// root would write through).
bool ReadOnly(const std::filesystem::path& p) {
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return false;
  return (st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) != 0;
}

}  // namespace

util::Result<std::filesystem::path> ResolveStatePath(const std::filesystem::path& path) {
  std::filesystem::path at = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec))) return at;
    std::filesystem::path to = std::filesystem::read_symlink(at, ec);
    if (ec) {
      return util::Status::Error("cannot follow the state file " + Quoted(at) + ": " + ec.message());
    }
    at = to.is_absolute() ? to : at.parent_path() / to;
  }
  return util::Status::Error("state file " + Quoted(path) + ": too many symbolic links");
}

util::Status CheckStateImage(std::span<const uint8_t> image) {
  if (image.size() != kStateSize) return util::Status::Error(SizeText(image.size()));
  using addinrt::HostInfoView;
  const std::string signature = ImageText(image, HostInfoView::kSignature, 8);
  const std::string version = ImageText(image, HostInfoView::kVersion, 8);
  const char versionChar =
      static_cast<char>(image[addinrt::HostOffset(addinrt::HostPointer::kHostInfo) + HostInfoView::kVersionChar]);
  if (addinrt::HandshakeText(signature, version, versionChar) == addinrt::ExpectedHandshakeText()) return {};
  if (signature != addinrt::kExpectedSignature) {
    return util::Status::Error("not a host data segment (no \"" + std::string(addinrt::kExpectedSignature) +
                               "\" signature in hostInfo)");
  }
  return util::Status::Error("a state of another host version (hostInfo holds version \"" +
                             util::SpelledForTerminal(version) + "\" and version character \"" +
                             util::SpelledForTerminal(std::string(1, versionChar)) + "\"; the add-ins link only to \"" +
                             std::string(addinrt::kExpectedVersion) + "\" and \"" + addinrt::kExpectedVersionChar +
                             "\")");
}

util::Result<StateImage> LoadStateFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return StateImage();
    return util::Status::Error("cannot read the state file " + Quoted(path) + ": " + std::strerror(errno));
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return util::Status::Error("state file " + Quoted(path) + " is not a file");
  }
  // One byte more than a state holds is enough to tell a wrong size.
  std::vector<uint8_t> bytes(kStateSize + 1);
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int why = errno;
      ::close(fd);
      return util::Status::Error("cannot read the state file " + Quoted(path) + ": " + std::strerror(why));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  if (util::Status check = CheckStateImage(bytes); !check.ok()) {
    const std::string why = bytes.size() != kStateSize ? SizeText(static_cast<uintmax_t>(st.st_size)) : check.message();
    return util::Status::Error("state file " + Quoted(path) + " is " + why);
  }
  return StateImage(std::move(bytes));
}

util::Status CheckStateWritable(const std::filesystem::path& path) {
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  if (ReadOnly(path)) return util::Status::Error("state file " + Quoted(path) + " is read-only");
  if (ReadOnly(dir)) {
    return util::Status::Error("state file " + Quoted(path) + " is in a read-only folder");
  }
  return {};
}

util::Status SaveStateFile(const std::filesystem::path& path, std::span<const uint8_t> image,
                           const util::WriteFaults& faults) {
  // What kxhost would refuse to load again is not saved.
  if (util::Status check = CheckStateImage(image); !check.ok()) {
    return check.Context("cannot save the state file " + Quoted(path));
  }
  return util::WriteFileSafely(path, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()),
                               faults)
      .Context("cannot save the state file " + Quoted(path));
}

}  // namespace state
