#include "graph/data_cursor.h"

#include <algorithm>
#include <cstring>

#include "util/data_file_lines.h"

namespace graph {

DataCursor::DataCursor(const DataSource& source, uint64_t from, uint64_t to, std::vector<char>& buffer,
                       size_t bufferBytes)
    : source_(source), buffer_(buffer), next_(from), to_(std::max(from, to)), base_(from) {
  // No more than the range needs, so a small file costs a small buffer.
  capacity_ = static_cast<size_t>(std::clamp<uint64_t>(to_ - from, 1, std::max<size_t>(bufferBytes, 4)));
  buffer_.resize(capacity_ + 1);
  buffer_[0] = 0;
}

bool DataCursor::Fill() {
  if (next_ == to_) return false;
  if (at_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + at_, end_ - at_);
    base_ += at_;
    end_ -= at_;
    at_ = 0;
    buffer_[end_] = 0;
  }
  const size_t n = static_cast<size_t>(std::min<uint64_t>(capacity_ - end_, to_ - next_));
  if (n == 0) return false;
  if (util::Status read = source_.Read(next_, buffer_.data() + end_, n); !read.ok()) {
    failure_ = std::move(read);
    to_ = next_;
    buffer_[end_] = 0;
    return false;
  }
  next_ += n;
  end_ += n;
  buffer_[end_] = 0;
  return true;
}

void DataCursor::SkipByteOrderMark() {
  while (end_ - at_ < 3 && Fill()) {
  }
  if (end_ - at_ >= 3 && std::memcmp(buffer_.data() + at_, "\xEF\xBB\xBF", 3) == 0) at_ += 3;
}

std::string_view DataCursor::DataLine(std::string& scratch) {
  ++line_;
  for (;;) {
    const util::DataLineSpan span = util::FindDataLine(Buffered());
    if (span.ended || next_ == to_) {
      at_ += span.next;
      return util::KeepDataLine(span.raw, scratch);
    }
    // The line goes on past what is buffered: read on while there is room.
    if (at_ == 0 && end_ == capacity_) return LongLine(scratch);
    if (!Fill()) {
      at_ = end_;  // the read failed: the line is not taken
      return {};
    }
  }
}

std::string_view DataCursor::LongLine(std::string& scratch) {
  scratch.clear();
  for (;;) {
    const char* const from = buffer_.data() + at_;
    const char* const end = buffer_.data() + end_;
    const char* p = from;
    while (p < end && scratch.size() < util::kDataLineMax) {
      const char c = *p;
      if (util::EndsDataLine(c)) break;
      ++p;
      if (c != '\r') scratch.push_back(c);
    }
    if (p < end && !util::EndsDataLine(*p)) {
      // The kept bytes are complete: pass over the rest to the line's end.
      const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      const char* z =
          static_cast<const char*>(std::memchr(p, util::kDataFileEnd, static_cast<size_t>((lf ? lf : end) - p)));
      p = z ? z : lf ? lf : end;
    }
    at_ += static_cast<size_t>(p - from);
    if (p < end) {
      if (*p == '\n') ++at_;
      return scratch;
    }
    if (!Fill()) return scratch;
  }
}

void DataCursor::PassLine() {
  ++line_;
  while (!Eof()) {
    const char c = buffer_[at_++];
    if (c == '\n') return;
    if (c == '\r') {
      if (at_ == end_) Fill();
      if (at_ < end_ && buffer_[at_] == '\n') ++at_;
      return;
    }
  }
}

}  // namespace graph
