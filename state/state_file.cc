#include "state/state_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>

#include "addinrt/host_area.h"
#include "addinrt/host_info.h"
#include "util/escape_text.h"

namespace state {
namespace {

std::string Quoted(const std::filesystem::path& p) { return util::QuotedForTerminal(p.string()); }

bool WriteAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// More links than this in a row is a loop, as the kernel counts.
constexpr int kMaxLinks = 40;

bool Running(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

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

std::filesystem::path StateTempPath(const std::filesystem::path& path, long pid) {
  return path.parent_path() / ("." + path.filename().string() + "." + std::to_string(pid) + ".tmp");
}

void RemoveLeftTempFiles(const std::filesystem::path& path) {
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  const std::string prefix = "." + path.filename().string() + ".";
  constexpr std::string_view kSuffix = ".tmp";
  std::error_code ec;
  for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (name.size() <= prefix.size() + kSuffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
      continue;
    }
    const std::string_view digits(name.data() + prefix.size(), name.size() - prefix.size() - kSuffix.size());
    long pid = 0;
    auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (err != std::errc() || end != digits.data() + digits.size() || pid <= 0) continue;
    // One named after us is from an earlier process that had our id.
    if (pid == ::getpid() || !Running(pid)) std::filesystem::remove(e.path(), ec);
  }
}

util::Status CheckStateImage(std::span<const uint8_t> image) {
  if (image.size() != kStateSize) {
    return util::Status::Error(std::to_string(image.size()) + " bytes, not the " +
                               std::to_string(kStateSize) + " of a host data segment");
  }
  size_t at = addinrt::HostOffset(addinrt::HostPointer::kHostInfo) + addinrt::HostInfoView::kSignature;
  std::string_view want = addinrt::kExpectedSignature;
  bool ok = image[at] == want.size() &&
            std::memcmp(&image[at + 1], want.data(), want.size()) == 0;
  if (!ok) {
    return util::Status::Error("not a host data segment (no \"" + std::string(want) +
                               "\" signature in hostInfo)");
  }
  return {};
}

util::Result<StateImage> LoadStateFile(const std::filesystem::path& path) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return StateImage();
  if (!std::filesystem::is_regular_file(status)) {
    return util::Status::Error("state file " + Quoted(path) + " is not a file");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return util::Status::Error("cannot read the state file " + Quoted(path) + ": " +
                               std::strerror(errno));
  }
  // One byte more than a state holds is enough to tell a wrong size.
  std::vector<uint8_t> bytes(kStateSize + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return util::Status::Error("cannot read the state file " + Quoted(path));
  bytes.resize(static_cast<size_t>(in.gcount()));
  if (util::Status check = CheckStateImage(bytes); !check.ok()) {
    std::string why = check.message();
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (bytes.size() != kStateSize && !ec) {
      why = std::to_string(size) + " bytes, not the " + std::to_string(kStateSize) +
            " of a host data segment";
    }
    return util::Status::Error("state file " + Quoted(path) + " is " + why);
  }
  return StateImage(std::move(bytes));
}

util::Status SaveStateFile(const std::filesystem::path& path, std::span<const uint8_t> image,
                          const SaveFaults& faults) {
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  const std::string tmp = StateTempPath(path, ::getpid()).string();
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {
    // Left by an earlier process that had our id.
    ::unlink(tmp.c_str());
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  }
  auto fail = [&](const std::string& what) {
    util::Status e = util::Status::Error("cannot save the state file " + Quoted(path) + ": " +
                                         what + ": " + std::strerror(errno));
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    return e;
  };
  if (fd < 0) {
    return util::Status::Error("cannot save the state file " + Quoted(path) + ": " +
                               std::strerror(errno));
  }
  // Keep the mode of the file being replaced; a new one gets the usual mode.
  struct stat st;
  mode_t mode;
  if (::stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd, mode) != 0) return fail("chmod");
  if (faults.room && *faults.room < image.size()) {
    WriteAll(fd, image.data(), *faults.room);
    errno = ENOSPC;
    return fail("write");
  }
  if (!WriteAll(fd, image.data(), image.size())) return fail("write");
  if (::fsync(fd) != 0) return fail("fsync");
  if (faults.stopWhenWritten) ::kill(::getpid(), SIGSTOP);
  if (::close(fd) != 0) {
    fd = -1;
    return fail("close");
  }
  fd = -1;
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename");
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

}  // namespace state
