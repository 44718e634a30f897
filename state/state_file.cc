#include "state/state_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "addinrt/host_area.h"
#include "addinrt/host_info.h"

namespace state {
namespace {

std::string Quoted(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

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

}  // namespace

std::string CheckStateImage(std::span<const uint8_t> image) {
  if (image.size() != kStateSize) {
    return std::to_string(image.size()) + " bytes, not the " + std::to_string(kStateSize) +
           " of a host data segment";
  }
  size_t at = addinrt::HostOffset(addinrt::HostPointer::kHostInfo) + addinrt::HostInfoView::kSignature;
  std::string_view want = addinrt::kExpectedSignature;
  bool ok = image[at] == want.size() &&
            std::memcmp(&image[at + 1], want.data(), want.size()) == 0;
  if (!ok) return "not a host data segment (no \"" + std::string(want) + "\" signature in hostInfo)";
  return "";
}

StateLoad LoadStateFile(const std::filesystem::path& path) {
  StateLoad r;
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return r;
  r.found = true;
  if (!std::filesystem::is_regular_file(status)) {
    r.error = "state file " + Quoted(path) + " is not a file";
    return r;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r.error = "cannot read the state file " + Quoted(path) + ": " + std::strerror(errno);
    return r;
  }
  // One byte more than a state holds is enough to tell a wrong size.
  r.bytes.resize(kStateSize + 1);
  in.read(reinterpret_cast<char*>(r.bytes.data()), static_cast<std::streamsize>(r.bytes.size()));
  if (in.bad()) {
    r.error = "cannot read the state file " + Quoted(path);
    return r;
  }
  r.bytes.resize(static_cast<size_t>(in.gcount()));
  std::string why = CheckStateImage(r.bytes);
  if (!why.empty()) {
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (r.bytes.size() != kStateSize && !ec) {
      why = std::to_string(size) + " bytes, not the " + std::to_string(kStateSize) +
            " of a host data segment";
    }
    r.error = "state file " + Quoted(path) + " is " + why;
  }
  return r;
}

std::string SaveStateFile(const std::filesystem::path& path, std::span<const uint8_t> image,
                          std::optional<uint64_t> room) {
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  std::string tmpl = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(tmpl.data());
  auto fail = [&](const std::string& what) {
    std::string e = "cannot save the state file " + Quoted(path) + ": " + what + ": " +
                    std::strerror(errno);
    if (fd >= 0) ::close(fd);
    ::unlink(tmpl.c_str());
    return e;
  };
  if (fd < 0) {
    return "cannot save the state file " + Quoted(path) + ": " + std::strerror(errno);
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
  if (room && *room < image.size()) {
    WriteAll(fd, image.data(), *room);
    errno = ENOSPC;
    return fail("write");
  }
  if (!WriteAll(fd, image.data(), image.size())) return fail("write");
  if (::fsync(fd) != 0) return fail("fsync");
  if (::close(fd) != 0) {
    fd = -1;
    return fail("close");
  }
  fd = -1;
  if (::rename(tmpl.c_str(), path.c_str()) != 0) return fail("rename");
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return "";
}

}  // namespace state
