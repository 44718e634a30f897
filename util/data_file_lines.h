#ifndef UTIL_DATA_FILE_LINES_H_
#define UTIL_DATA_FILE_LINES_H_

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "util/number_syntax.h"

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
inline bool IsDataLine(std::string_view line) { return !IsBlankDataLine(line) && !IsCommentDataLine(line); }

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

// A field's number as the host reads it: normalised, then read in the
// data-field dialect (a value beyond a double's range is infinite);
// nullopt when it is not a number.
std::optional<double> DataFieldNumber(std::string_view field, std::string& scratch);

// The fields a reader takes from each data line: 1..count are split (so
// they must be there), and those marked are read as numbers.
struct DataColumns {
  static constexpr int kMax = 99;
  int count = 0;
  std::array<bool, kMax + 1> number{};  // number[k] for field k
};

// The common data line in one scan, as the rules above read it: its
// fields 1..count within its first 1023 bytes, separated by any field
// separator, each at most 255 bytes, each marked one a number; no CR but
// the one before its LF, no ^Z, not a comment. values[k - 1] gets field
// k's number for each marked k, and the answer is the line's length with
// its LF. 0 for every other line (and one whose LF is not in `bytes`),
// `values` then unspecified: the rules' own path reads it, with the same
// result wherever this one answers. Inline, for a reader's inner loop;
// the byte after `bytes` must be readable and no digit (a std::string's
// or a reader's buffer ends with a 0).
inline size_t ReadCommonDataLine(std::string_view bytes, const DataColumns& columns, double* values);

// Its way with a marked field that is not of the simple form: the field's
// number by the rules, when the field ends as a common line's does; `q`
// then is where it ends.
bool ReadUncommonDataField(const char* field, const char* end, const char*& q, double& value);

namespace common_line {

// A byte that belongs to a field: not a separator, and not one that ends
// or changes the line (CR, LF, ^Z).
constexpr bool InField(char c) { return !IsFieldSeparator(c) && KeptInDataLine(c); }

// Where a field that ends at `q` ends the common line's way: at a
// separator, at its LF, or at a CR right before its LF.
inline bool EndsField(const char* q, const char* end) {
  if (q == end) return false;
  if (IsFieldSeparator(*q) || *q == '\n') return true;
  return *q == '\r' && q + 1 < end && q[1] == '\n';
}

}  // namespace common_line

[[gnu::always_inline]] inline size_t ReadCommonDataLine(std::string_view bytes, const DataColumns& columns,
                                                        double* values) {
  using common_line::EndsField;
  using common_line::InField;
  const char* const start = bytes.data();
  const char* const end = start + bytes.size();
  if (columns.count < 1 || bytes.empty() || *start == '#' || *start == '%' || *start == '\'') return 0;
  const char* q = start;
  for (int k = 1; k <= columns.count; ++k) {
    while (q < end && IsFieldSeparator(*q)) ++q;
    const char* const field = q;
    if (columns.number[static_cast<size_t>(k)]) {
      const SimpleReal r = ReadSimpleReal<true>(q, end);
      q += r.length;
      if (r.length != 0 && EndsField(q, end)) {
        values[k - 1] = r.value;
      } else if (!ReadUncommonDataField(field, end, q, values[k - 1])) {
        return 0;
      }
    } else {
      while (q < end && InField(*q)) ++q;
      if (q == field || q - field > static_cast<ptrdiff_t>(kDataFieldMax) || !EndsField(q, end)) return 0;
    }
  }
  if (q - start >= static_cast<ptrdiff_t>(kDataLineMax)) return 0;
  // What follows the last field is not looked at, up to the LF; a ^Z
  // there would end the file, which the rules' path takes care of.
  if (*q == '\n') return static_cast<size_t>(q + 1 - start);
  if (*q == '\r') return static_cast<size_t>(q + 2 - start);
  const void* lf = std::memchr(q, '\n', static_cast<size_t>(end - q));
  if (lf == nullptr) return 0;
  const char* const lineEnd = static_cast<const char*>(lf);
  if (std::memchr(q, kDataFileEnd, static_cast<size_t>(lineEnd - q)) != nullptr) return 0;
  return static_cast<size_t>(lineEnd + 1 - start);
}

}  // namespace util

#endif  // UTIL_DATA_FILE_LINES_H_
