#ifndef GRAPH_DATA_SOURCE_H_
#define GRAPH_DATA_SOURCE_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "util/status.h"

namespace graph {

// A data file's bytes as the reader takes them: a host file read with
// pread into the reader's own buffers, or bytes in memory. Nothing is
// mapped, so a file of any size costs no address space, and a file cut
// short while it is read is a short read, not a signal. A file is read as
// large as it was when opened: what is added to it later (a log still
// being written) is not read; one that turns out shorter is an error.
class DataSource {
 public:
  // A regular file; a failure says why ("cannot be read: Permission denied").
  static util::Result<DataSource> Open(const std::filesystem::path& path);
  // Bytes that stay the caller's and outlive the source.
  static DataSource Of(std::string_view bytes);

  DataSource(DataSource&& other) noexcept;
  DataSource& operator=(DataSource&& other) noexcept;
  DataSource(const DataSource&) = delete;
  DataSource& operator=(const DataSource&) = delete;
  ~DataSource();

  uint64_t size() const { return size_; }
  // Copies bytes [offset, offset + n) into `to`; the range lies within
  // size(). Safe from several threads at once.
  util::Status Read(uint64_t offset, char* to, size_t n) const;

 private:
  DataSource() = default;
  int fd_ = -1;
  std::string_view bytes_;  // when in memory
  uint64_t size_ = 0;
};

}  // namespace graph

#endif  // GRAPH_DATA_SOURCE_H_
