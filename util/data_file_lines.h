#ifndef UTIL_DATA_FILE_LINES_H_
#define UTIL_DATA_FILE_LINES_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace util {

// The lines and fields of a column data file, as the add-ins' column
// reader takes them and the host plots them. Everything works on views,
// so a reader can walk a buffer of any size without copying its lines.

inline constexpr size_t kDataLineMax = 1023;  // bytes of a line that are kept
inline constexpr size_t kDataFieldMax = 255;  // bytes of a field
inline constexpr char kDataFileEnd = 0x1A;    // ^Z: the file ends here

// A data line ends after its LF or at a ^Z; CR, LF and ^Z are never kept.
constexpr bool EndsDataLine(char c) { return c == '\n' || c == kDataFileEnd; }
constexpr bool KeptInDataLine(char c) { return c != '\r' && !EndsDataLine(c); }

// The data line at the start of `bytes`: its raw bytes (before the LF or
// ^Z) and where the next line starts (past the LF; at a ^Z, the ^Z
// itself). `ended` is false when the bytes ran out first, so a reader with
// more input to come can read on before taking the line.
struct DataLineSpan {
  std::string_view raw;
  size_t next = 0;
  bool ended = false;
};
DataLineSpan FindDataLine(std::string_view bytes);

// The line as the reader keeps it: CRs left out, at most 1023 bytes. A
// view of `raw` unless a CR stands inside what is kept; then of `scratch`.
std::string_view KeepDataLine(std::string_view raw, std::string& scratch);

// Blank: only TABs and spaces (an empty line too). Comment: empty, or
// starting with "#", "%" or "'". Every other line holds data.
bool IsBlankDataLine(std::string_view line);
bool IsCommentDataLine(std::string_view line);
inline bool IsDataLine(std::string_view line) {
  return !IsBlankDataLine(line) && !IsCommentDataLine(line);
}

// TAB, space, the double quote, "(", ")" and "," separate fields.
constexpr bool IsFieldSeparator(char c) {
  return c == '\t' || c == ' ' || c == '"' || c == '(' || c == ')' || c == ',';
}

// Fields of a data line from the left: separators passed over, then the
// run up to the next one, at most 255 bytes (the rest of a longer run is
// the next field). "" once the line has no more.
class FieldScanner {
 public:
  explicit FieldScanner(std::string_view line) : line_(line) {}
  std::string_view Next();

 private:
  std::string_view line_;
  size_t pos_ = 0;
};

// A field as the number reader takes it: upper-case "D" as "E" (Fortran
// exponents), a "0" before a leading point (also after a sign) and after
// a trailing point, at most 255 bytes. So "." is 0.0 and "-." is -0.0.
// A view of `field` when nothing changes, else of `scratch`.
std::string_view NormaliseField(std::string_view field, std::string& scratch);

}  // namespace util

#endif  // UTIL_DATA_FILE_LINES_H_
