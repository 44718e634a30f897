#include "util/whole_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace util {
namespace {

TEST(WholeFileTest, ReadsEveryByteWhateverTheSize) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / ("kx_whole_file_" + std::to_string(::getpid()));
  for (size_t size : {0, 1, 65535, 65536, 65537, 200000}) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(ReadWholeFile(path), bytes) << size;
  }
  std::filesystem::remove(path);
  EXPECT_EQ(ReadWholeFile(path), std::nullopt);
  EXPECT_EQ(ReadWholeFile(std::filesystem::temp_directory_path()), std::nullopt);
}

}  // namespace
}  // namespace util
