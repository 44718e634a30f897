#include "graph/plot_data.h"

#include <cmath>

#include "graph/expression.h"
#include "pc98/dos_files.h"
#include "util/data_file_lines.h"
#include "util/number_syntax.h"
#include "util/whole_file.h"

namespace graph {
namespace {

constexpr int kMaxColumn = 99;

// The file as the reader walks it: the end comes at the last byte or at ^Z.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
  bool Eof() const { return pos_ >= bytes_.size() || bytes_[pos_] == util::kDataFileEnd; }
  int line() const { return line_; }

  // A data line as the column reader keeps it; a view of the bytes (or
  // of `scratch` when a CR stands inside it).
  std::string_view DataLine(std::string& scratch) {
    ++line_;
    const util::DataLineSpan span = util::FindDataLine(bytes_.substr(pos_));
    pos_ += span.next;
    return util::KeepDataLine(span.raw, scratch);
  }

  // A line passed over ends at its CR (and an LF right after it) or, in a
  // file with bare LF line ends, at its LF.
  void PassLine() {
    ++line_;
    while (!Eof()) {
      const char c = bytes_[pos_++];
      if (c == '\n') return;
      if (c == '\r') {
        if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
        return;
      }
    }
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
  int line_ = 0;  // lines started so far, head included
};

// Fields 1..count of a data line; fewer when the line runs out. Every
// field up to the last one needed must be there before any is read.
void SplitFields(std::string_view line, int count, std::vector<std::string_view>& fields) {
  fields.clear();
  util::FieldScanner scanner(line);
  while (static_cast<int>(fields.size()) < count) {
    const std::string_view field = scanner.Next();
    if (field.empty()) break;
    fields.push_back(field);
  }
}

// The field as a number: nullopt when it is not one in the reader's
// syntax; one too large for a double is infinite (a gap).
std::optional<double> FieldValue(std::string_view field, std::string& scratch) {
  return util::ReadReal(util::NormaliseField(field, scratch), util::NumberDialect::kDataField);
}

// What one entry reads from each data line.
struct Plan {
  std::optional<Expression> x, y;
  bool rawX = false, rawY = false;  // the X or Y column taken as it stands
  std::vector<bool> columns;        // columns to convert, 1..maxColumn
  int maxColumn = 0;
};

void Need(Plan& plan, int column) {
  if (column < 1) return;
  plan.columns[column] = true;
  if (column > plan.maxColumn) plan.maxColumn = column;
}

util::Status MakePlan(const PlotRequest& r, Plan& plan) {
  plan.columns.assign(kMaxColumn + 1, false);
  for (auto [column, name] : {std::pair{r.xColumn, "X"}, std::pair{r.yColumn, "Y"}}) {
    if (column < 0 || column > kMaxColumn) {
      return util::Status::Error(std::string(name) + " column " + std::to_string(column) +
                                 " is not 0..99");
    }
  }
  for (auto [text, expr, name] : {std::tuple{&r.xExpression, &plan.x, "X"},
                                  std::tuple{&r.yExpression, &plan.y, "Y"}}) {
    if (util::IsBlankDataLine(*text)) continue;
    util::Result<Expression> parsed = Expression::Parse(*text);
    if (!parsed) return util::Status::Error(std::string(name) + " expression " + parsed.error());
    *expr = std::move(parsed).value();
    for (int k = 1; k <= (*expr)->maxColumn(); ++k) {
      if ((*expr)->usesColumn(k)) Need(plan, k);
    }
  }
  plan.rawX = !plan.x || plan.x->usesX();
  plan.rawY = !plan.y;
  if (plan.rawX) Need(plan, r.xColumn);
  if (plan.rawY) Need(plan, r.yColumn);
  return {};
}

double Finite(std::optional<double> v) { return v && std::isfinite(*v) ? *v : NAN; }

}  // namespace

PlotRequest RequestOf(const addinrt::DataFileEntryView& entry) {
  PlotRequest r;
  r.xColumn = entry.xColumn();
  r.yColumn = entry.yColumn();
  r.skipLines = entry.entrySkipLines();
  r.stepLines = entry.entryStepLines();
  r.finalLine = entry.entryFinalLine();
  r.xExpression = entry.xExpression();
  r.yExpression = entry.yExpression();
  return r;
}

PlotData ReadPlotData(std::string_view bytes, const PlotRequest& request) {
  PlotData out;
  Plan plan;
  out.stopped = MakePlan(request, plan);
  if (!out.stopped.ok()) return out;

  Cursor in(bytes);
  for (int32_t i = 0; i < request.skipLines && !in.Eof(); ++i) in.PassLine();
  int64_t linesRead = 0;
  double lineNumber = 0;
  std::vector<double> columns(plan.maxColumn, NAN);
  std::string lineScratch, fieldScratch;
  std::vector<std::string_view> fields;
  while (!in.Eof() && (request.finalLine == -1 || linesRead < request.finalLine)) {
    const std::string_view line = in.DataLine(lineScratch);
    ++linesRead;
    if (util::IsDataLine(line)) {
      SplitFields(line, plan.maxColumn, fields);
      if (static_cast<int>(fields.size()) < plan.maxColumn) {
        out.stopped = util::Status::Error("line " + std::to_string(in.line()) + ": fewer than " +
                                          std::to_string(plan.maxColumn) + " columns");
        return out;
      }
      for (int k = 1; k <= plan.maxColumn; ++k) {
        if (!plan.columns[k]) continue;
        const std::optional<double> v = FieldValue(fields[k - 1], fieldScratch);
        if (!v) {
          out.stopped = util::Status::Error("line " + std::to_string(in.line()) + ": column " +
                                            std::to_string(k) + " is not a number");
          return out;
        }
        columns[k - 1] = *v;
      }
      lineNumber += 1;
      auto raw = [&](int16_t column) { return column == 0 ? lineNumber : columns[column - 1]; };
      ExpressionInputs inputs{lineNumber, columns, 0};
      PlotPoint p;
      inputs.x = plan.rawX ? raw(request.xColumn) : 0;
      p.x = plan.x ? Finite(plan.x->Evaluate(inputs)) : Finite(inputs.x);
      inputs.x = p.x;
      p.y = plan.y ? Finite(plan.y->Evaluate(inputs)) : Finite(raw(request.yColumn));
      p.valid = !std::isnan(p.x) && !std::isnan(p.y);
      out.points.push_back(p);
    }
    for (int i = 1; i < request.stepLines && !in.Eof(); ++i) {
      in.PassLine();
      ++linesRead;
    }
  }
  return out;
}

std::optional<std::string> ReadDosFile(const pc98::DosFiles& files, std::string_view dosPath) {
  const std::optional<std::filesystem::path> host = files.Resolve(dosPath);
  if (!host) return std::nullopt;
  return util::ReadWholeFile(*host);
}

}  // namespace graph
