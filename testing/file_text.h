#ifndef TESTING_FILE_TEXT_H_
#define TESTING_FILE_TEXT_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kxtest {

// A file's bytes whole; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);
// Makes the file hold exactly `bytes`.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// The lines of a text, without their LF; a last line without one too.
std::vector<std::string> Lines(const std::string& text);

}  // namespace kxtest

#endif  // TESTING_FILE_TEXT_H_
