#include "util/data_file_lines.h"

#include <algorithm>

#include "util/number_syntax.h"

namespace util {

DataLineSpan FindDataLine(std::string_view bytes) {
  const auto end = std::find_if(bytes.begin(), bytes.end(), EndsDataLine);
  DataLineSpan span;
  span.raw = bytes.substr(0, static_cast<size_t>(end - bytes.begin()));
  span.ended = end != bytes.end();
  span.next = span.raw.size() + (span.ended && *end == '\n' ? 1 : 0);
  return span;
}

std::string_view KeepDataLine(std::string_view raw, std::string& scratch) {
  std::string_view body = raw;
  if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
  const size_t cr = body.find('\r');
  if (cr == std::string_view::npos || cr >= kDataLineMax) return body.substr(0, kDataLineMax);
  scratch.clear();
  for (char c : raw) {
    if (c == '\r') continue;
    scratch.push_back(c);
    if (scratch.size() == kDataLineMax) break;
  }
  return scratch;
}

bool IsBlankDataLine(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == '\t' || c == ' '; });
}

bool IsCommentDataLine(std::string_view line) {
  return line.empty() || line[0] == '#' || line[0] == '%' || line[0] == '\'';
}

std::string_view FieldScanner::Next() {
  while (pos_ < line_.size() && IsFieldSeparator(line_[pos_])) ++pos_;
  const size_t start = pos_;
  while (pos_ < line_.size() && !IsFieldSeparator(line_[pos_]) && pos_ - start < kDataFieldMax) ++pos_;
  return line_.substr(start, pos_ - start);
}

std::string_view NormaliseField(std::string_view field, std::string& scratch) {
  const auto isSign = [](char c) { return c == '+' || c == '-'; };
  const bool changes = field.size() > kDataFieldMax || field.find('D') != std::string_view::npos ||
                       (!field.empty() && (field.front() == '.' || field.back() == '.')) ||
                       (field.size() >= 2 && isSign(field[0]) && field[1] == '.');
  if (!changes) return field;
  // Each step in turn, the text held to 255 bytes after each.
  std::string& s = scratch;
  s.assign(field);
  std::replace(s.begin(), s.end(), 'D', 'E');
  const auto cap = [&s] {
    if (s.size() > kDataFieldMax) s.resize(kDataFieldMax);
  };
  if (!s.empty() && s[0] == '.') s.insert(0, 1, '0');
  cap();
  if (s.size() >= 2 && isSign(s[0]) && s[1] == '.') s.insert(1, 1, '0');
  cap();
  if (!s.empty() && s.back() == '.') s.push_back('0');
  cap();
  return s;
}

std::optional<double> DataFieldNumber(std::string_view field, std::string& scratch) {
  return ReadReal(NormaliseField(field, scratch), NumberDialect::kDataField);
}

bool ReadUncommonDataField(const char* field, const char* end, const char*& q, double& value) {
  q = field;
  while (q < end && common_line::InField(*q)) ++q;
  if (q == field || q - field > static_cast<ptrdiff_t>(kDataFieldMax) || !common_line::EndsField(q, end)) {
    return false;
  }
  std::string scratch;
  const std::optional<double> v = DataFieldNumber({field, static_cast<size_t>(q - field)}, scratch);
  if (!v) return false;
  value = *v;
  return true;
}

}  // namespace util
