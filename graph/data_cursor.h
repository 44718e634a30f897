#ifndef GRAPH_DATA_CURSOR_H_
#define GRAPH_DATA_CURSOR_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graph/data_source.h"
#include "util/status.h"

namespace graph {

// A range of a data file walked in the column reader's lines, read a
// buffer at a time: the buffer is the reader's own and is kept for its
// next range, so a thread allocates it once. A line longer than the
// buffer is read through it, keeping the bytes a line keeps (1023), so
// its length costs no memory. The range ends at its last byte, at a ^Z,
// or where reading failed (`failure`).
class DataCursor {
 public:
  static constexpr size_t kBufferBytes = size_t{256} << 10;

  DataCursor(const DataSource& source, uint64_t from, uint64_t to, std::vector<char>& buffer,
             size_t bufferBytes = kBufferBytes);

  bool Eof() {
    if (at_ == end_ && !Fill()) return true;
    return buffer_[at_] == kEndMark;
  }
  // At a ^Z: where Eof stopped, the file's end.
  bool AtEndMark() const { return at_ < end_ && buffer_[at_] == kEndMark; }
  const util::Status& failure() const { return failure_; }
  int64_t line() const { return line_; }
  uint64_t pos() const { return base_ + at_; }

  // Passes over a UTF-8 byte order mark at the cursor.
  void SkipByteOrderMark();

  // A data line as the column reader keeps it: a view of the buffer, or
  // of `scratch` when a CR stands inside it or it is longer than the buffer.
  std::string_view DataLine(std::string& scratch);
  // A line passed over ends at its CR (and an LF right after it) or, in a
  // file with bare LF line ends, at its LF.
  void PassLine();

  // For a reader that takes lines in place: the bytes buffered from the
  // cursor (at least one unless Eof; a 0 follows them), and the step over
  // the lines it took.
  std::string_view Buffered() const { return {buffer_.data() + at_, end_ - at_}; }
  void TakeLines(size_t length, int64_t lines) {
    at_ += length;
    line_ += lines;
  }

 private:
  static constexpr char kEndMark = 0x1A;
  // Moves what is left to the front and reads on; false when nothing more came.
  bool Fill();
  std::string_view LongLine(std::string& scratch);

  const DataSource& source_;
  std::vector<char>& buffer_;
  uint64_t next_, to_;   // the next byte to read, the end of the range
  uint64_t base_;        // where buffer_[0] lies in the file
  size_t capacity_ = 0;  // bytes the buffer holds, and a 0 after them
  size_t at_ = 0, end_ = 0;
  int64_t line_ = 0;  // lines started so far
  util::Status failure_;
};

}  // namespace graph

#endif  // GRAPH_DATA_CURSOR_H_
