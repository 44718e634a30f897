#ifndef GRAPH_MAPPED_FILE_H_
#define GRAPH_MAPPED_FILE_H_

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "util/status.h"

namespace graph {

// A host file's bytes mapped read-only, so a reader walks a file of any
// size without copying it. Release lets go of pages already read, which
// keeps the process's memory small however large the file is.
class MappedFile {
 public:
  static util::Result<MappedFile> Open(const std::filesystem::path& path);
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  std::string_view bytes() const { return {data_, size_}; }
  // The whole pages inside [from, to) are dropped from memory; reading
  // them again brings them back from the file.
  void Release(size_t from, size_t to) const;

 private:
  MappedFile() = default;
  const char* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace graph

#endif  // GRAPH_MAPPED_FILE_H_
