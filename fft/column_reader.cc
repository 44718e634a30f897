#include "fft/column_reader.h"

#include <algorithm>

#include "addinrt/code_places.h"
#include "addinrt/runtime.h"
#include "fft/real48.h"
#include "pc98/dos_files.h"
#include "pc98/text_file.h"
#include "util/data_file_lines.h"

namespace fft {

namespace {

// One line as the reader keeps it: the line ends after its LF or at a
// ^Z; CR is dropped; 1023 bytes are kept. Taken a run of the buffer at a
// time (the buffer ends before a ^Z).
void ReadLine(CharSource& source, std::string& line, std::string& scratch) {
  line.clear();
  for (std::string_view bytes = source.Buffered(); !bytes.empty(); bytes = source.Buffered()) {
    const util::DataLineSpan span = util::FindDataLine(bytes);
    // A line may lie across two buffers: each part kept as the reader keeps
    // a line, the whole within the same bound.
    line.append(util::KeepDataLine(span.raw, scratch).substr(0, util::kDataLineMax - line.size()));
    source.Skip(span.next);
    if (span.ended) return;
  }
}

class TextFileSource : public CharSource {
 public:
  explicit TextFileSource(pc98::TextFile& file) : file_(file) {}
  bool Eof() override { return file_.Eof(); }
  std::string_view Buffered() override { return file_.Buffered(); }
  void Skip(size_t n) override { file_.Skip(n); }
  void SkipLines(int n) override { file_.SkipLines(n); }

 private:
  pc98::TextFile& file_;
};

}  // namespace

ColumnReadResult ReadColumns(CharSource& source, const ColumnRequest& request, PointArray& realPart,
                             PointArray& imagPart) {
  const int maxColumn = std::max(request.realColumn, request.imagColumn);
  source.SkipLines(request.skipLines);

  ColumnReadResult result;
  int linesRead = 0;
  std::string line, scratch, normalised;
  while (!source.Eof() && !result.failed && result.count < kMaxPoints &&
         (request.finalLine == -1 || linesRead < request.finalLine)) {
    ReadLine(source, line, scratch);
    ++linesRead;
    if (util::IsDataLine(line)) {
      util::FieldScanner scanner(line);
      for (int k = 1; k <= maxColumn && !result.failed; ++k) {
        const std::string_view field = scanner.Next();
        if (field.empty()) {
          result.failed = true;
          break;
        }
        if (k != request.realColumn && k != request.imagColumn) continue;
        const Real48Value v = ParseReal48(util::NormaliseField(field, normalised));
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
    if (request.stepLines > 1) {
      source.SkipLines(request.stepLines - 1);
      linesRead += request.stepLines - 1;
    }
  }
  return result;
}

int16_t ReadColumnData(addinrt::Runtime& runtime, std::string_view fileName, const ColumnRequest& request,
                       PointArray& realPart, PointArray& imagPart) {
  const std::string name(fileName.substr(0, pc98::kMaxPath));
  pc98::Machine& machine = runtime.machine();
  pc98::FindState search;
  pc98::FindEntry found;
  if (machine.files().FindFirst(name, pc98::kAttrReadOnly | pc98::kAttrArchive, search, found) != 0) {
    runtime.reports().ShowError("Error: File (" + name + ") not found");
    return -1;
  }
  pc98::TextFile file(machine, pc98::IoChecking::kStop, addinrt::PlaceOf(machine, addinrt::CodePlace::kFftReadInput));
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
