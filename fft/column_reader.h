#ifndef FFT_COLUMN_READER_H_
#define FFT_COLUMN_READER_H_

#include <cstdint>
#include <string_view>

#include "fft/points.h"

namespace addinrt {
class Runtime;
}

namespace fft {

// What the reader takes from a text file: the run time's text-file
// operations it uses.
class CharSource {
 public:
  virtual ~CharSource() = default;
  // No byte left, or the next one is ^Z.
  virtual bool Eof() = 0;
  // The bytes read ahead and not yet taken, up to a ^Z (none at the end
  // or a ^Z); Skip takes the first n of them.
  virtual std::string_view Buffered() = 0;
  virtual void Skip(size_t n) = 0;
  // n times everything up to and including the next CR, and an LF right
  // after it.
  virtual void SkipLines(int n) = 0;
};

// Which lines and columns to read. Column 0 is "Numbering": that part of
// each point gets the point's running number from 1.
struct ColumnRequest {
  int16_t realColumn = 1;
  int16_t imagColumn = 2;
  int16_t skipLines = 0;
  int16_t stepLines = 1;
  int16_t finalLine = -1;  // -1: no limit
};

struct ColumnReadResult {
  int count = 0;        // points stored
  bool failed = false;  // a data line lacked a field or held a bad number
};

// The reading loop over an open file: head, data and step lines, the
// limits, the fields (their rules in util/data_file_lines.h). Stores point
// i at index i of the arrays and leaves every other entry as it was.
ColumnReadResult ReadColumns(CharSource& source, const ColumnRequest& request, PointArray& realPart,
                             PointArray& imagPart);

// The whole reader on a DOS file: the existence test, the reading and its
// two error messages. Answers the number of points or -1. I/O errors stop
// the program with the run-time error stop.
int16_t ReadColumnData(addinrt::Runtime& runtime, std::string_view fileName, const ColumnRequest& request,
                       PointArray& realPart, PointArray& imagPart);

}  // namespace fft

#endif  // FFT_COLUMN_READER_H_
