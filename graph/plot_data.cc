#include "graph/plot_data.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "fft/column_reader.h"
#include "fft/real48.h"
#include "graph/expression.h"
#include "pc98/dos_files.h"

namespace graph {
namespace {

constexpr char kLf = 0x0A, kCr = 0x0D, kCtrlZ = 0x1A;
constexpr int kMaxColumn = 99;

// The file as the reader walks it: the end comes at the last byte or at ^Z.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
  bool Eof() const { return pos_ >= bytes_.size() || bytes_[pos_] == kCtrlZ; }
  int line() const { return line_; }

  // A data line: at most 1023 bytes kept, CR left out, ends after its LF.
  std::string DataLine() {
    ++line_;
    std::string line;
    while (!Eof()) {
      const char c = bytes_[pos_++];
      if (c == kLf) break;
      if (c != kCr && line.size() < fft::kMaxLineLength) line.push_back(c);
    }
    return line;
  }

  // A line passed over ends at its CR (and an LF right after it) or, in a
  // file with bare LF line ends, at its LF.
  void PassLine() {
    ++line_;
    while (!Eof()) {
      const char c = bytes_[pos_++];
      if (c == kLf) return;
      if (c == kCr) {
        if (pos_ < bytes_.size() && bytes_[pos_] == kLf) ++pos_;
        return;
      }
    }
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
  int line_ = 0;  // lines started so far, head included
};

bool IsBlankLine(std::string_view line) {
  for (char c : line) {
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

bool IsCommentLine(std::string_view line) {
  return line.empty() || line[0] == '#' || line[0] == '%' || line[0] == '\'';
}

// The field as a number: nullopt when it is not one in the reader's syntax.
std::optional<double> FieldValue(std::string_view field) {
  const std::string text = fft::NormaliseField(field);
  if (!fft::IsDecimalNumber(text)) return std::nullopt;
  return std::strtod(text.c_str(), nullptr);  // too large gives inf: a gap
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

std::string MakePlan(const PlotRequest& r, Plan& plan) {
  plan.columns.assign(kMaxColumn + 1, false);
  for (auto [column, name] : {std::pair{r.xColumn, "X"}, std::pair{r.yColumn, "Y"}}) {
    if (column < 0 || column > kMaxColumn) {
      return std::string(name) + " column " + std::to_string(column) + " is not 0..99";
    }
  }
  std::string why;
  for (auto [text, expr, name] : {std::tuple{&r.xExpression, &plan.x, "X"},
                                  std::tuple{&r.yExpression, &plan.y, "Y"}}) {
    if (IsBlankLine(*text)) continue;
    *expr = Expression::Parse(*text, &why);
    if (!*expr) return std::string(name) + " expression " + why;
    for (int k = 1; k <= (*expr)->maxColumn(); ++k) {
      if ((*expr)->usesColumn(k)) Need(plan, k);
    }
  }
  plan.rawX = !plan.x || plan.x->usesX();
  plan.rawY = !plan.y;
  if (plan.rawX) Need(plan, r.xColumn);
  if (plan.rawY) Need(plan, r.yColumn);
  return "";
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
  out.error = MakePlan(request, plan);
  if (!out.error.empty()) return out;

  Cursor in(bytes);
  for (int32_t i = 0; i < request.skipLines && !in.Eof(); ++i) in.PassLine();
  int64_t linesRead = 0;
  double lineNumber = 0;
  std::vector<double> columns(plan.maxColumn, NAN);
  while (!in.Eof() && (request.finalLine == -1 || linesRead < request.finalLine)) {
    const std::string line = in.DataLine();
    ++linesRead;
    if (!IsBlankLine(line) && !IsCommentLine(line)) {
      const std::vector<std::string> fields = fft::SplitFields(line, plan.maxColumn);
      if (static_cast<int>(fields.size()) < plan.maxColumn) {
        out.error = "line " + std::to_string(in.line()) + ": fewer than " +
                    std::to_string(plan.maxColumn) + " columns";
        return out;
      }
      for (int k = 1; k <= plan.maxColumn; ++k) {
        if (!plan.columns[k]) continue;
        const std::optional<double> v = FieldValue(fields[k - 1]);
        if (!v) {
          out.error = "line " + std::to_string(in.line()) + ": column " + std::to_string(k) +
                      " is not a number";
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

std::optional<std::string> ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::string> ReadDosFile(const pc98::DosFiles& files, std::string_view dosPath) {
  const std::optional<std::filesystem::path> host = files.Resolve(dosPath);
  std::error_code ec;
  if (!host || std::filesystem::is_directory(*host, ec)) return std::nullopt;
  return ReadHostFile(*host);
}

}  // namespace graph
