#include "fft/column_reader.h"

#include <algorithm>

#include "addinrt/runtime.h"
#include "fft/code_places.h"
#include "fft/real48.h"
#include "pc98/dos_files.h"
#include "pc98/text_file.h"

namespace fft {

namespace {

constexpr char kLf = 0x0A, kCr = 0x0D, kCtrlZ = 0x1A;

bool IsBlank(char c) { return c == '\t' || c == ' '; }
bool IsSeparator(char c) {
  return c == '\t' || c == ' ' || c == '"' || c == '(' || c == ')' || c == ',';
}

// One line as the reader keeps it: up to 1023 bytes, CR, LF and ^Z left
// out; the line ends after its LF.
std::string ReadLine(CharSource& source) {
  std::string line;
  while (!source.Eof()) {
    const char c = source.ReadChar();
    if (c == kLf || c == kCtrlZ) break;
    if (c != kCr && line.size() < kMaxLineLength) line.push_back(c);
  }
  return line;
}

bool IsBlankLine(std::string_view line) {
  for (char c : line) {
    if (!IsBlank(c)) return false;
  }
  return true;
}

bool IsCommentLine(std::string_view line) {
  return line.empty() || line[0] == '#' || line[0] == '%' || line[0] == '\'';
}

// Text of at most 255 bytes, as the field is held.
void Cap(std::string& s) {
  if (s.size() > kMaxFieldLength) s.resize(kMaxFieldLength);
}

// Fields of a data line from the left: separators skipped, then the run
// up to the next field end, at most 255 bytes of it.
class FieldScanner {
 public:
  explicit FieldScanner(std::string_view line) : line_(line) {}
  // "" when the line has no more fields.
  std::string_view Next() {
    while (pos_ < line_.size() && IsSeparator(line_[pos_])) ++pos_;
    const size_t start = pos_;
    while (pos_ < line_.size() && !IsSeparator(line_[pos_]) && pos_ - start < kMaxFieldLength) {
      ++pos_;
    }
    return line_.substr(start, pos_ - start);
  }

 private:
  std::string_view line_;
  size_t pos_ = 0;
};

class TextFileSource : public CharSource {
 public:
  explicit TextFileSource(pc98::TextFile& file) : file_(file) {}
  bool Eof() override { return file_.Eof(); }
  char ReadChar() override { return file_.ReadChar(); }
  void ReadLn() override { file_.ReadLn(); }

 private:
  pc98::TextFile& file_;
};

}  // namespace

std::string NormaliseField(std::string_view field) {
  std::string s(field);
  for (char& c : s) {
    if (c == 'D') c = 'E';
  }
  if (!s.empty() && s[0] == '.') s.insert(0, 1, '0');
  Cap(s);
  if (s.size() >= 2 && (s[0] == '+' || s[0] == '-') && s[1] == '.') s.insert(1, 1, '0');
  Cap(s);
  if (!s.empty() && s.back() == '.') s.push_back('0');
  Cap(s);
  return s;
}

std::vector<std::string> SplitFields(std::string_view line, int count) {
  std::vector<std::string> fields;
  FieldScanner scanner(line);
  for (int k = 1; k <= count; ++k) {
    const std::string_view field = scanner.Next();
    if (field.empty()) break;
    fields.emplace_back(field);
  }
  return fields;
}

ColumnReadResult ReadColumns(CharSource& source, const ColumnRequest& request,
                             PointArray& realPart, PointArray& imagPart) {
  const int maxColumn = std::max(request.realColumn, request.imagColumn);
  for (int i = 0; i < request.skipLines; ++i) source.ReadLn();

  ColumnReadResult result;
  int linesRead = 0;
  while (!source.Eof() && !result.failed && result.count < kMaxPoints &&
         (request.finalLine == -1 || linesRead < request.finalLine)) {
    const std::string line = ReadLine(source);
    ++linesRead;
    if (!IsBlankLine(line) && !IsCommentLine(line)) {
      FieldScanner scanner(line);
      for (int k = 1; k <= maxColumn && !result.failed; ++k) {
        const std::string_view field = scanner.Next();
        if (field.empty()) {
          result.failed = true;
          break;
        }
        if (k != request.realColumn && k != request.imagColumn) continue;
        const Real48Value v = ParseReal48(NormaliseField(field));
        if (v.status != Real48Status::kOk) {
          result.failed = true;
          break;
        }
        if (k == request.realColumn) realPart[result.count] = v.value;
        if (k == request.imagColumn) imagPart[result.count] = v.value;
      }
      if (!result.failed) {
        const double number = result.count + 1;
        if (request.realColumn == 0) realPart[result.count] = number;
        if (request.imagColumn == 0) imagPart[result.count] = number;
        ++result.count;
      }
    }
    for (int i = 1; i < request.stepLines; ++i) {
      source.ReadLn();
      ++linesRead;
    }
  }
  return result;
}

int16_t ReadColumnData(addinrt::Runtime& runtime, std::string_view fileName,
                       const ColumnRequest& request, PointArray& realPart,
                       PointArray& imagPart) {
  const std::string name(fileName.substr(0, pc98::kMaxPath));
  pc98::Machine& machine = runtime.machine();
  pc98::FindState search;
  pc98::FindEntry found;
  if (machine.files().FindFirst(name, pc98::kAttrReadOnly | pc98::kAttrArchive, search, found) !=
      0) {
    runtime.reports().ShowError("Error: File (" + name + ") not found");
    return -1;
  }
  pc98::TextFile file(machine, pc98::IoChecking::kStop, PlaceOf(machine, CodePlace::kReadInput));
  file.Assign(name);
  file.Reset();
  TextFileSource source(file);
  const ColumnReadResult result = ReadColumns(source, request, realPart, imagPart);
  file.Close();
  if (result.failed) {
    runtime.reports().ShowError("Error: Read Data/" + name);
    return -1;
  }
  return static_cast<int16_t>(result.count);
}

}  // namespace fft
