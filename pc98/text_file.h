#ifndef PC98_TEXT_FILE_H_
#define PC98_TEXT_FILE_H_

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc98/far_ptr.h"

namespace util {
enum class NumberDialect;
}

namespace pc98 {

class Machine;

// I/O result codes of the run time (besides DOS's own 2, 3, 5, ...).
constexpr int kIoDiskRead = 100, kIoDiskWrite = 101, kIoNotAssigned = 102, kIoNotOpen = 103, kIoNotOpenForInput = 104,
              kIoNotOpenForOutput = 105, kIoInvalidNumber = 106;

// What a failed operation does: leave its code pending for IoResult ({$I-})
// or stop the program with the run-time error stop at `place` ({$I+}).
enum class IoChecking { kCollect, kStop };

// A text file in the manner of the add-ins' run time. Every operation that
// fails sets the pending I/O result of the machine (Machine::ioStatus());
// while a result is pending, reads, writes and opens do nothing and answer
// empty values (so a read error stops the taking of values). Close always
// closes, keeping what is pending. Line ends written are CR LF.
// With IoChecking::kStop, a failure, or an operation met with a result
// still pending, ends the program with the run-time error stop.
// Reading and writing go through a 64 KiB buffer.
class TextFile {
 public:
  explicit TextFile(Machine& machine, IoChecking checking = IoChecking::kCollect, FarPtr place = {});
  ~TextFile();  // closes quietly
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  void Assign(std::string_view dosPath);  // expanded to the full path
  const std::string& path() const { return path_; }
  void Reset();    // open for reading
  void Rewrite();  // create or truncate, for writing
  void Close();
  bool isOpen() const { return file_ != nullptr; }

  // End of file: no byte left, or the next byte is ^Z (1Ah).
  bool Eof();
  // End of line: Eof or the next byte is CR.
  bool Eoln();
  // Read(f, ch): the next byte; ^Z at Eof (without moving).
  char ReadChar();
  // Read(f, s): up to maxLen bytes, stopping before CR or at Eof; the line
  // end is not taken.
  std::string ReadString(size_t maxLen = 255);
  // ReadLn(f): everything up to and including the next CR, and an LF right
  // after it; stops at Eof.
  void ReadLn();
  // ReadLn(f) n times, the buffer's line ends counted a block at a time.
  void SkipLines(int n);
  // The bytes read ahead and not yet taken, up to a ^Z; the buffer is
  // filled again first when none are left. Empty at the end of the file,
  // at a ^Z and while a result is pending. Skip(n) takes the first n of
  // them (n at most their count): a reader that wants many bytes at once.
  std::string_view Buffered();
  void Skip(size_t n);
  // Read(f, n): skip bytes <= 32 (not past Eof), then take the run of bytes
  // > 32 as the number; a run that is not a number sets 106. At Eof: 0.
  // ReadInteger keeps the low 16 bits of the value. The syntax is
  // util::NumberDialect::kTextFile: integers [+-]digits within 32 bits,
  // reals [+-]digits[.digits][(E|e)[+-]digits], also ".5" and "7.".
  int16_t ReadInteger();
  int32_t ReadLong();
  double ReadReal();
  // The next number as Read(f, n) takes it where one is left: nullopt
  // instead when the file ends (or a ^Z comes) among the blanks before it,
  // and when a result is pending before or after.
  std::optional<int16_t> NextInteger();
  std::optional<int32_t> NextLong();
  std::optional<double> NextReal();

  void Write(std::string_view bytes);
  void WriteChar(char c);
  void WriteLn(std::string_view bytes = {});

  // int 21h 5701h on the open file.
  int SetFileTime(uint16_t date, uint16_t time);

 private:
  bool Fail(int code);  // sets the result (or stops); always false
  bool Ready(bool forInput);
  int Peek();  // next byte or -1
  int Get();
  size_t PlainEnd();  // where the bytes from pos_ without a ^Z end
  bool FlushOut();
  // Passes over bytes <= 32 up to a ^Z or the end of the file, as Read(f,
  // n) does before its number; nothing while a result is pending.
  void SkipBlanks();
  std::string ReadToken();
  // The next token when it ends inside the buffer, passing over it (empty,
  // not null, at a ^Z); else null, with only the blanks before it passed
  // over.
  std::string_view TokenInBuffer();
  // The next token as a number: nullopt at the end (or a ^Z), and with 106
  // when it is none.
  template <typename T>
  std::optional<T> ReadNumber(std::optional<T> (*read)(std::string_view, util::NumberDialect));
  // Its way with a token that the buffer's end cuts: kept out of line, so
  // the common way has no object in memory to set up.
  template <typename T>
  [[gnu::noinline]] std::optional<T> ReadNumberAcross(std::optional<T> (*read)(std::string_view, util::NumberDialect));
  void Open(bool forWriting);
  bool CloseFile();  // false when buffered output could not be written

  Machine& machine_;
  IoChecking checking_;
  FarPtr place_;
  std::string path_;
  bool assigned_ = false;
  std::FILE* file_ = nullptr;
  bool input_ = false;
  // Left unfilled: only the bytes below len_ are ever read, and when
  // reading, the ^Z put at len_ that stops the scans.
  std::unique_ptr<char[]> buf_;
  size_t pos_ = 0, len_ = 0;  // reading: next byte and end; writing: fill
  size_t plain_ = 0;          // reading: the first ^Z at or after pos_, or len_
  bool atEnd_ = false;        // reading: the file has no more bytes, asked once
  std::filesystem::path host_;
  // A time set on a file open for writing is set again at its close, after
  // the final flush, so that flush does not move it.
  bool stamped_ = false;
  uint16_t stampDate_ = 0, stampTime_ = 0;
};

// The program's pending I/O result (InOutRes).
class IoStatus {
 public:
  int pending() const { return pending_; }
  void Set(int code) {
    if (pending_ == 0) pending_ = code;
  }
  // IOResult: answers and clears it.
  int Take() {
    int r = pending_;
    pending_ = 0;
    return r;
  }
  friend bool operator==(const IoStatus&, const IoStatus&) = default;

 private:
  int pending_ = 0;
};

}  // namespace pc98

#endif  // PC98_TEXT_FILE_H_
