#include "graph/data_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace graph {
namespace {

util::Status Failure(int error) { return util::Status::Error(std::string("cannot be read: ") + std::strerror(error)); }

}  // namespace

util::Result<DataSource> DataSource::Open(const std::filesystem::path& path) {
  // Not blocking: a FIFO would otherwise wait here for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return Failure(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    return Failure(error);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return S_ISDIR(st.st_mode) ? Failure(EISDIR) : util::Status::Error("cannot be read: not a regular file");
  }
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  DataSource source;
  source.fd_ = fd;
  source.size_ = static_cast<uint64_t>(st.st_size);
  return source;
}

DataSource DataSource::Of(std::string_view bytes) {
  DataSource source;
  source.bytes_ = bytes;
  source.size_ = bytes.size();
  return source;
}

DataSource::DataSource(DataSource&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), bytes_(other.bytes_), size_(other.size_) {}

DataSource& DataSource::operator=(DataSource&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    bytes_ = other.bytes_;
    size_ = other.size_;
  }
  return *this;
}

DataSource::~DataSource() {
  if (fd_ >= 0) ::close(fd_);
}

util::Status DataSource::Read(uint64_t offset, char* to, size_t n) const {
  if (n == 0) return {};
  if (fd_ < 0) {
    std::memcpy(to, bytes_.data() + offset, n);
    return {};
  }
  while (n > 0) {
    const ssize_t got = ::pread(fd_, to, n, static_cast<off_t>(offset));
    if (got < 0) {
      if (errno == EINTR) continue;
      return Failure(errno);
    }
    // The file ends before the size it had when it was opened.
    if (got == 0) return util::Status::Error("changed while it was read");
    to += got, offset += static_cast<uint64_t>(got), n -= static_cast<size_t>(got);
  }
  return {};
}

}  // namespace graph
