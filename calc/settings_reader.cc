#include "calc/settings_reader.h"

#include <algorithm>

#include "addinrt/data_file_table.h"
#include "pc98/dos_files.h"
#include "pc98/machine.h"
#include "pc98/text_file.h"
#include "util/shift_jis.h"

namespace calc {

namespace {

constexpr std::string_view kSettingsTag = "%CALC.ADI";

bool IsExpressionWord(std::string_view w) {
  return w.size() >= 4 && (w[0] == '-' || w[0] == '/') && (w[1] == 'M' || w[1] == 'm') && (w[2] == 'Y' || w[2] == 'y');
}

// Reads in collect mode so that a bad number can be told from a real
// I/O error; the latter still stops the program.
class Reader {
 public:
  Reader(pc98::Machine& machine, pc98::FarPtr place)
      : machine_(machine), place_(place), file_(machine, pc98::IoChecking::kCollect, place) {}

  pc98::TextFile& file() { return file_; }

  void Check() {
    if (int code = machine_.ioStatus().Take(); code != 0) Stop(code);
  }

  // False when the field was not a number; the reading ends there.
  bool NumberTaken() {
    int code = machine_.ioStatus().Take();
    if (code == 0) return true;
    if (code == pc98::kIoInvalidNumber) return false;
    Stop(code);
  }

  // The whole first line: an expression of 255 bytes makes it longer than
  // that, and cutting it would lose the end of the expression.
  std::string ReadLine() {
    std::string line;
    for (;;) {
      std::string part = file_.ReadString(kMaxText);
      Check();
      line += part;
      if (part.empty() || file_.Eoln()) break;
    }
    return line;
  }

 private:
  [[noreturn]] void Stop(int code) {
    file_.Close();
    machine_.processes().RunTimeError(code, place_);
  }

  pc98::Machine& machine_;
  pc98::FarPtr place_;
  pc98::TextFile file_;
};

void ReadNumbers(Reader& r, CalcSettings& s) {
  pc98::TextFile& f = r.file();
  double real = f.ReadReal();
  if (!r.NumberTaken()) return;
  s.startX = real;
  real = f.ReadReal();
  if (!r.NumberTaken()) return;
  s.endX = real;
  real = f.ReadReal();
  if (!r.NumberTaken()) return;
  s.widthX = real;
  int16_t n = f.ReadInteger();
  if (!r.NumberTaken()) return;
  s.divisions = n;
  n = f.ReadInteger();
  if (!r.NumberTaken()) return;
  s.includeStart = n == 1;
  n = f.ReadInteger();
  if (!r.NumberTaken()) return;
  s.includeEnd = n == 1;
  n = f.ReadInteger();
  if (!r.NumberTaken()) return;
  s.plotKind = n;
  n = f.ReadInteger();
  if (!r.NumberTaken()) return;
  s.scaleClear = n == 1;
}

}  // namespace

std::optional<std::string> ExpressionFromHeadLine(std::string_view line) {
  std::optional<std::string> expression;
  size_t pos = 0;
  while (pos < line.size()) {
    size_t end = line.find(' ', pos);
    if (end == std::string_view::npos) end = line.size();
    std::string_view word = line.substr(pos, end - pos);
    if (IsExpressionWord(word)) expression = util::CutWhole(word.substr(3), kMaxText, util::LeadBytes::kLineEditor);
    pos = end + 1;
  }
  return expression;
}

void ClampSettings(CalcSettings& s) {
  s.divisions = std::clamp(s.divisions, kMinDivisions, kMaxDivisions);
  s.plotKind = std::clamp<int16_t>(s.plotKind, 0, addinrt::DataFileEntryView::kPlotKinds - 1);
}

void ReadCalcSettings(pc98::Machine& machine, std::string_view path, CalcSettings& s, pc98::FarPtr place) {
  pc98::FindState found;
  pc98::FindEntry entry;
  if (machine.files().FindFirst(path, pc98::kAttrReadOnly | pc98::kAttrArchive, found, entry) != 0) {
    return;
  }
  Reader r(machine, place);
  pc98::TextFile& f = r.file();
  f.Assign(path);
  f.Reset();
  r.Check();
  if (auto expression = ExpressionFromHeadLine(r.ReadLine())) s.expression = *expression;
  f.ReadLn();
  r.Check();
  std::string tag = f.ReadString(kSettingsTag.size());
  r.Check();
  if (tag == kSettingsTag) {
    ReadNumbers(r, s);
    ClampSettings(s);
  }
  f.Close();
  r.Check();
}

}  // namespace calc
