#include "util/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "testing/temp_folder.h"

namespace util {
namespace {

namespace fs = std::filesystem;

TEST(WholeFileTest, ReadsEveryByteWhateverTheSize) {
  const kxtest::TempFolder folder("whole_file");
  const fs::path path = folder / "file";
  for (size_t size : {0, 1, 65535, 65536, 65537, 200000}) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(ReadWholeFile(path), bytes) << size;
    EXPECT_EQ(ReadBoundedFile(path, size, "the file").value(), bytes) << size;
  }
  fs::remove(path);
  EXPECT_EQ(ReadWholeFile(path), std::nullopt);
  EXPECT_EQ(ReadWholeFile(folder.path()), std::nullopt);
  // A file that says it is empty and is not, as the kernel's are.
  const std::optional<std::string> status = ReadWholeFile("/proc/self/status");
  ASSERT_TRUE(status);
  EXPECT_GT(status->size(), 100u);
  EXPECT_EQ(status->back(), '\n');
}

TEST(WholeFileTest, ABoundedReadStopsAtItsLimit) {
  const kxtest::TempFolder folder("whole_file");
  const fs::path path = folder / "file";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(70000, 'x');
  struct Case {
    fs::path path;
    size_t limit;
    std::string says;
  } cases[] = {
      {path, 69999, "the batch file \"" + path.string() + "\" is longer than 69999 bytes"},
      {path, 64 * 1024, "the batch file \"" + path.string() + "\" is longer than 64 KiB"},
      // An input without end is refused once the limit is passed.
      {"/dev/zero", 4u << 20, "the batch file \"/dev/zero\" is longer than 4 MiB"},
      {path.string() + "\x1b[2J", 10,
       "cannot read the batch file \"" + path.string() + "<$1B>[2J\": No such file or directory"},
      {folder.path(), 10, "it is a folder"},
  };
  for (const Case& c : cases) {
    const Result<std::string> read = ReadBoundedFile(c.path, c.limit, "the batch file");
    ASSERT_FALSE(read.ok()) << c.says;
    EXPECT_NE(read.error().find(c.says), std::string::npos) << read.error();
  }
  fs::remove(path);

  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  ASSERT_EQ(::write(pipe[1], "dump\n", 5), 5);
  ::close(pipe[1]);
  EXPECT_EQ(ReadBoundedInput(pipe[0], 5, "the batch on standard input").value(), "dump\n");
  ::close(pipe[0]);
  const int zero = ::open("/dev/zero", O_RDONLY);
  EXPECT_EQ(ReadBoundedInput(zero, 1, "standard input").error(), "standard input is longer than 1 byte");
  ::close(zero);
}

}  // namespace
}  // namespace util
