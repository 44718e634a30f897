#include "pc98/text_file.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "pc98/machine.h"
#include "util/number_syntax.h"

namespace pc98 {
namespace {

constexpr size_t kBufferSize = 64 * 1024;
constexpr int kCtrlZ = 0x1A;
constexpr int kInvalidHandle = 6;

// Buffers of files that have gone, for the next ones: a program opens and
// closes a file at every step, and a 64 KiB block each time shows.
std::vector<std::unique_ptr<char[]>>& SpareBuffers() {
  thread_local std::vector<std::unique_ptr<char[]>> spare;
  return spare;
}
constexpr size_t kMaxSpareBuffers = 4;

// A byte past the buffer's end: the stop a read scans up to (^Z, which
// ends a blank run and a token alike), so the scans need no bound check.
constexpr size_t kBufferRoom = kBufferSize + 1;

// The bytes a token's leading blanks are (<= 32, but not the ^Z that ends
// the file), and the bytes a token is made of (> 32).
constexpr std::array<bool, 256> kBlank = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c <= 32; ++c) t[c] = c != kCtrlZ;
  return t;
}();

std::unique_ptr<char[]> TakeBuffer() {
  std::vector<std::unique_ptr<char[]>>& spare = SpareBuffers();
  if (spare.empty()) return std::make_unique_for_overwrite<char[]>(kBufferRoom);
  std::unique_ptr<char[]> buffer = std::move(spare.back());
  spare.pop_back();
  return buffer;
}

void GiveBack(std::unique_ptr<char[]> buffer) {
  std::vector<std::unique_ptr<char[]>>& spare = SpareBuffers();
  if (buffer && spare.size() < kMaxSpareBuffers) spare.push_back(std::move(buffer));
}

}  // namespace

TextFile::TextFile(Machine& machine, IoChecking checking, FarPtr place)
    : machine_(machine), checking_(checking), place_(place) {}

TextFile::~TextFile() {
  CloseFile();
  GiveBack(std::move(buf_));
}

bool TextFile::Fail(int code) {
  IoStatus& status = machine_.ioStatus();
  status.Set(code);
  if (checking_ == IoChecking::kStop) machine_.processes().RunTimeError(status.pending(), place_);
  return false;
}

bool TextFile::Ready(bool forInput) {
  if (int pending = machine_.ioStatus().pending()) {
    if (checking_ == IoChecking::kStop) machine_.processes().RunTimeError(pending, place_);
    return false;
  }
  if (!file_) return Fail(kIoNotOpen);
  if (forInput != input_) return Fail(forInput ? kIoNotOpenForInput : kIoNotOpenForOutput);
  return true;
}

void TextFile::Assign(std::string_view dosPath) {
  CloseFile();
  path_ = machine_.files().FullPath(dosPath);
  assigned_ = true;
}

void TextFile::Open(bool forWriting) {
  if (int pending = machine_.ioStatus().pending()) {
    if (checking_ == IoChecking::kStop) machine_.processes().RunTimeError(pending, place_);
    return;
  }
  if (!assigned_) {
    Fail(kIoNotAssigned);
    return;
  }
  if (file_ && !CloseFile()) {
    Fail(kIoDiskWrite);
    return;
  }
  std::filesystem::path host;
  UniqueFd fd;
  if (int code = machine_.files().OpenFile(path_, forWriting, fd, host)) {
    Fail(code);
    return;
  }
  file_ = ::fdopen(fd.get(), forWriting ? "wb" : "rb");
  if (!file_) {
    Fail(kDosAccessDenied);
    return;
  }
  fd.Release();
  std::setvbuf(file_, nullptr, _IONBF, 0);  // our own buffer does it
  if (!buf_) buf_ = TakeBuffer();
  input_ = !forWriting;
  pos_ = len_ = 0;
  buf_[0] = kCtrlZ;
  atEnd_ = false;
  host_ = std::move(host);
  stamped_ = false;
}

void TextFile::Reset() { Open(false); }

void TextFile::Rewrite() { Open(true); }

bool TextFile::FlushOut() {
  if (input_ || len_ == 0) return true;
  size_t n = len_;
  len_ = 0;
  return std::fwrite(buf_.get(), 1, n, file_) == n;
}

bool TextFile::CloseFile() {
  if (!file_) return true;
  bool ok = FlushOut();
  // The last bytes are out: the time set stays.
  if (stamped_) machine_.files().SetOpenFileTime(path_, fileno(file_), host_, stampDate_, stampTime_);
  stamped_ = false;
  if (std::fclose(file_) != 0 && !input_) ok = false;
  file_ = nullptr;
  pos_ = len_ = 0;
  atEnd_ = false;
  return ok;
}

void TextFile::Close() {
  if (!file_) {
    Fail(kIoNotOpen);
    return;
  }
  if (!CloseFile()) {
    Fail(kIoDiskWrite);
    return;
  }
  int pending = machine_.ioStatus().pending();
  if (pending && checking_ == IoChecking::kStop) machine_.processes().RunTimeError(pending, place_);
}

int TextFile::Peek() {
  if (pos_ < len_) return static_cast<unsigned char>(buf_[pos_]);
  // A reader asks at the end again and again (every Eof, every number it
  // looks for): the file is asked once.
  if (atEnd_) return -1;
  pos_ = 0;
  len_ = std::fread(buf_.get(), 1, kBufferSize, file_);
  buf_[len_] = kCtrlZ;
  plain_ = len_ + 1;  // found when asked for
  if (len_ == 0) {
    if (std::ferror(file_)) {
      std::clearerr(file_);
      Fail(kIoDiskRead);
    } else {
      atEnd_ = true;
    }
    return -1;
  }
  return static_cast<unsigned char>(buf_[0]);
}

size_t TextFile::PlainEnd() {
  if (plain_ < pos_ || plain_ > len_) {
    const void* z = std::memchr(buf_.get() + pos_, kCtrlZ, len_ - pos_);
    plain_ = z ? static_cast<const char*>(z) - buf_.get() : len_;
  }
  return plain_;
}

std::string_view TextFile::Buffered() {
  if (!file_ || !input_ || machine_.ioStatus().pending() != 0 || Peek() < 0) return {};
  return std::string_view(buf_.get() + pos_, PlainEnd() - pos_);
}

void TextFile::Skip(size_t n) { pos_ += n; }

int TextFile::Get() {
  int c = Peek();
  if (c >= 0) ++pos_;
  return c;
}

bool TextFile::Eof() {
  if (file_ && input_ && pos_ < len_ && machine_.ioStatus().pending() == 0) return buf_[pos_] == kCtrlZ;
  if (!Ready(true)) return true;
  int c = Peek();
  return c < 0 || c == kCtrlZ;
}

bool TextFile::Eoln() {
  if (!Ready(true)) return true;
  int c = Peek();
  return c < 0 || c == kCtrlZ || c == '\r';
}

char TextFile::ReadChar() {
  if (file_ && input_ && pos_ < len_ && buf_[pos_] != kCtrlZ && machine_.ioStatus().pending() == 0) return buf_[pos_++];
  if (!Ready(true)) return kCtrlZ;
  int c = Peek();
  if (c < 0 || c == kCtrlZ) return kCtrlZ;
  ++pos_;
  return static_cast<char>(c);
}

namespace {

// Where the n-th CR in [p, end) is (n > 0), or end with n lessened by the
// CRs there are. While many lines are left, runs of 1 KiB and then blocks
// of 64 bytes that hold fewer are counted without a branch a byte, 64 byte
// counters at once, which the compiler does in vector registers; the last
// few lines are found one memchr each.
const char* NthCr(const char* p, const char* end, int& n) {
  constexpr std::ptrdiff_t kBlock = 64, kRun = 16 * kBlock;
  constexpr int kFew = 16;
  while (n > kFew && end - p >= kRun) {
    uint8_t lanes[kBlock] = {};
    for (std::ptrdiff_t b = 0; b < kRun; b += kBlock) {
      for (std::ptrdiff_t j = 0; j < kBlock; ++j) lanes[j] += p[b + j] == '\r';
    }
    int crs = 0;
    for (uint8_t lane : lanes) crs += lane;
    if (crs >= n) break;
    n -= crs;
    p += kRun;
  }
  while (n > kFew && end - p >= kBlock) {
    int crs = 0;
    for (std::ptrdiff_t j = 0; j < kBlock; ++j) crs += p[j] == '\r';
    if (crs >= n) break;
    n -= crs;
    p += kBlock;
  }
  while (const void* cr = std::memchr(p, '\r', static_cast<size_t>(end - p))) {
    p = static_cast<const char*>(cr) + 1;
    if (--n == 0) return p - 1;
  }
  return end;
}

}  // namespace

void TextFile::SkipLines(int n) {
  if (n <= 0 || !Ready(true)) return;
  while (Peek() >= 0) {
    // An LF after a CR is no CR: only the last line's is taken.
    const size_t end = PlainEnd();
    const char* const cr = NthCr(buf_.get() + pos_, buf_.get() + end, n);
    if (n == 0) {
      pos_ = static_cast<size_t>(cr - buf_.get()) + 1;
      if (Peek() == '\n') ++pos_;
      return;
    }
    pos_ = end;
    if (end < len_) return;  // at a ^Z
  }
}

std::string TextFile::ReadString(size_t maxLen) {
  std::string s;
  if (!Ready(true)) return s;
  // A run of the buffer at a time, up to a CR, a ^Z or maxLen.
  while (s.size() < maxLen && Peek() >= 0) {
    const size_t end = pos_ + std::min(PlainEnd() - pos_, maxLen - s.size());
    const void* cr = std::memchr(buf_.get() + pos_, '\r', end - pos_);
    const size_t stop = cr ? static_cast<size_t>(static_cast<const char*>(cr) - buf_.get()) : end;
    s.append(buf_.get() + pos_, stop - pos_);
    pos_ = stop;
    if (stop < len_) break;  // at a CR, a ^Z or maxLen
  }
  return s;
}

void TextFile::ReadLn() {
  if (!Ready(true)) return;
  for (;;) {
    if (Peek() < 0) return;
    // Lines are passed over by the buffer, not byte by byte.
    const size_t end = PlainEnd();
    const void* cr = std::memchr(buf_.get() + pos_, '\r', end - pos_);
    if (cr) {
      pos_ = static_cast<const char*>(cr) - buf_.get() + 1;
      if (Peek() == '\n') ++pos_;
      return;
    }
    pos_ = end;
    if (end < len_) return;  // at a ^Z
  }
}

void TextFile::SkipBlanks() {
  if (!file_ || !input_ || machine_.ioStatus().pending() != 0) return;
  while (Peek() >= 0) {
    const char* p = buf_.get() + pos_;
    while (kBlank[static_cast<unsigned char>(*p)]) ++p;
    pos_ = static_cast<size_t>(p - buf_.get());
    if (pos_ < len_) return;  // at a token or a ^Z
  }
}

std::string_view TextFile::TokenInBuffer() {
  const char* const start = buf_.get() + pos_;
  const char* p = start;
  while (kBlank[static_cast<unsigned char>(*p)]) ++p;
  const char* const first = p;
  while (static_cast<unsigned char>(*p) > 32) ++p;
  pos_ += static_cast<size_t>(first - start);
  // Stopped by the stop byte past the bytes read: the token may go on.
  if (p == buf_.get() + len_) return {};
  pos_ += static_cast<size_t>(p - first);
  return std::string_view(first, static_cast<size_t>(p - first));
}

std::string TextFile::ReadToken() {
  SkipBlanks();
  std::string t;
  int c;
  while ((c = Peek()) > 32) {
    // The rest of the token's bytes in the buffer at once.
    const char* const from = buf_.get() + pos_;
    const char* p = from + 1;
    while (static_cast<unsigned char>(*p) > 32) ++p;
    t.append(from, p);
    pos_ += static_cast<size_t>(p - from);
  }
  return t;
}

template <typename T>
std::optional<T> TextFile::ReadNumber(std::optional<T> (*read)(std::string_view, util::NumberDialect)) {
  if (!Ready(true)) return std::nullopt;
  // Most tokens lie whole in the buffer and are read where they are.
  const std::string_view t = TokenInBuffer();
  if (t.data() == nullptr) return ReadNumberAcross(read);
  if (t.empty()) return std::nullopt;
  const std::optional<T> v = read(t, util::NumberDialect::kTextFile);
  if (!v) Fail(kIoInvalidNumber);
  return v;
}

template <typename T>
std::optional<T> TextFile::ReadNumberAcross(std::optional<T> (*read)(std::string_view, util::NumberDialect)) {
  const std::string t = ReadToken();
  if (t.empty()) return std::nullopt;
  const std::optional<T> v = read(t, util::NumberDialect::kTextFile);
  if (!v) Fail(kIoInvalidNumber);
  return v;
}

namespace {

// A 32-bit value of which the low 16 bits are kept.
int16_t Low16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v))); }

}  // namespace

int16_t TextFile::ReadInteger() { return Low16(ReadLong()); }

int32_t TextFile::ReadLong() { return ReadNumber(&util::ReadInteger).value_or(0); }

double TextFile::ReadReal() { return ReadNumber(&util::ReadReal).value_or(0); }

std::optional<int16_t> TextFile::NextInteger() {
  const std::optional<int32_t> v = NextLong();
  if (!v) return std::nullopt;
  return Low16(*v);
}

std::optional<int32_t> TextFile::NextLong() {
  const std::optional<int32_t> v = ReadNumber(&util::ReadInteger);
  if (machine_.ioStatus().pending() != 0) return std::nullopt;
  return v;
}

std::optional<double> TextFile::NextReal() {
  const std::optional<double> v = ReadNumber(&util::ReadReal);
  if (machine_.ioStatus().pending() != 0) return std::nullopt;
  return v;
}

void TextFile::Write(std::string_view bytes) {
  if (!Ready(false)) return;
  IoFaults& faults = machine_.files().faults();
  if (faults.limitsWrites() && !faults.Spend(bytes.size())) {
    Fail(kIoDiskWrite);
    return;
  }
  while (!bytes.empty()) {
    if (len_ == kBufferSize && !FlushOut()) {
      Fail(kIoDiskWrite);
      return;
    }
    size_t n = std::min(bytes.size(), kBufferSize - len_);
    std::memcpy(buf_.get() + len_, bytes.data(), n);
    len_ += n;
    bytes.remove_prefix(n);
  }
}

void TextFile::WriteChar(char c) {
  if (file_ && !input_ && len_ < kBufferSize && machine_.ioStatus().pending() == 0 &&
      !machine_.files().faults().limitsWrites()) {
    buf_[len_++] = c;
    return;
  }
  Write(std::string_view(&c, 1));
}

void TextFile::WriteLn(std::string_view bytes) {
  Write(bytes);
  Write("\r\n");
}

int TextFile::SetFileTime(uint16_t date, uint16_t time) {
  if (!file_) return kInvalidHandle;
  if (!FlushOut()) Fail(kIoDiskWrite);
  if (const int error = machine_.files().SetOpenFileTime(path_, fileno(file_), host_, date, time)) return error;
  if (!input_) {
    stamped_ = true;
    stampDate_ = date;
    stampTime_ = time;
  }
  return 0;
}

}  // namespace pc98
