#include "graph/plot_data.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <thread>

#include "graph/expression.h"
#include "graph/progress.h"
#include "pc98/dos_files.h"
#include "util/data_file_lines.h"
#include "util/number_syntax.h"

namespace graph {
namespace {

constexpr int kMaxColumn = 99;
constexpr size_t kBatch = 4096;
constexpr size_t kCheckEvery = 1 << 20;     // bytes between progress and release steps
constexpr size_t kBytesPerThread = 4 << 20;  // a thread pays off from this much on
constexpr int kMaxThreads = 16;

// The file as the reader walks it: the end comes at the last byte or at ^Z.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
  bool Eof() const { return pos_ >= bytes_.size() || AtEndMark(); }
  bool AtEndMark() const { return pos_ < bytes_.size() && bytes_[pos_] == util::kDataFileEnd; }
  int64_t line() const { return line_; }
  size_t pos() const { return pos_; }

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
  int64_t line_ = 0;  // lines started so far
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
  bool usesLineNumber = false;      // %00 or column 0: needs the lines before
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
    if ((*expr)->usesLineNumber()) plan.usesLineNumber = true;
  }
  plan.rawX = !plan.x || plan.x->usesX();
  plan.rawY = !plan.y;
  if (plan.rawX) Need(plan, r.xColumn);
  if (plan.rawY) Need(plan, r.yColumn);
  if ((plan.rawX && r.xColumn == 0) || (plan.rawY && r.yColumn == 0)) plan.usesLineNumber = true;
  return {};
}

double Finite(std::optional<double> v) { return v && std::isfinite(*v) ? *v : NAN; }

// What the threads of one read share: the bytes done, and the request to stop.
struct Shared {
  std::atomic<size_t> done{0};
  std::atomic<bool> cancel{false};
  const ReadControl* control = nullptr;
};

// Why a part stopped: the line within the part and what was wrong.
struct PartOutcome {
  std::optional<std::pair<int64_t, std::string>> error;
  int64_t lines = 0;
  bool cancelled = false;
  bool endMark = false;  // stopped at a ^Z: the file ends in this part
};

// Points handed on a batch at a time; the last by Flush, which may throw
// (a sink out of memory), so never from a destructor.
class Batch {
 public:
  explicit Batch(PointSink& sink) : sink_(sink) { points_.reserve(kBatch); }
  void Add(const PlotPoint& p) {
    points_.push_back(p);
    if (points_.size() == kBatch) Flush();
  }
  void Flush() {
    if (!points_.empty()) sink_.Take(points_);
    points_.clear();
  }

 private:
  PointSink& sink_;
  std::vector<PlotPoint> points_;
};

// Reads the data lines from `in` (the head already passed) to the end,
// the final line or a line it cannot read. `offset` is where the cursor's
// bytes start in the whole file, for the progress and the release.
PartOutcome ReadLines(Cursor& in, size_t offset, const Plan& plan, const PlotRequest& request,
                      PointSink& sink, Shared& shared) {
  PartOutcome out;
  Batch batch(sink);
  int64_t linesRead = 0;
  double lineNumber = 0;
  std::vector<double> columns(plan.maxColumn, NAN);
  std::string lineScratch, fieldScratch;
  std::vector<std::string_view> fields;
  size_t checked = in.pos();
  auto check = [&] {
    const size_t pos = in.pos();
    shared.done.fetch_add(pos - checked, std::memory_order_relaxed);
    if (shared.control->release) shared.control->release(offset + checked, offset + pos);
    checked = pos;
    return !shared.cancel.load(std::memory_order_relaxed);
  };
  auto fail = [&](std::string what) {
    out.error = std::pair{in.line(), std::move(what)};
  };
  while (!in.Eof() && (request.finalLine == -1 || linesRead < request.finalLine)) {
    if (in.pos() - checked >= kCheckEvery && !check()) {
      out.cancelled = true;
      break;
    }
    const std::string_view line = in.DataLine(lineScratch);
    ++linesRead;
    if (util::IsDataLine(line)) {
      SplitFields(line, plan.maxColumn, fields);
      if (static_cast<int>(fields.size()) < plan.maxColumn) {
        fail("fewer than " + std::to_string(plan.maxColumn) + " columns");
        break;
      }
      bool ok = true;
      for (int k = 1; k <= plan.maxColumn && ok; ++k) {
        if (!plan.columns[k]) continue;
        const std::optional<double> v = FieldValue(fields[k - 1], fieldScratch);
        if (!v) {
          fail("column " + std::to_string(k) + " is not a number");
          ok = false;
        } else {
          columns[k - 1] = *v;
        }
      }
      if (!ok) break;
      lineNumber += 1;
      auto raw = [&](int16_t column) { return column == 0 ? lineNumber : columns[column - 1]; };
      ExpressionInputs inputs{lineNumber, columns, 0};
      PlotPoint p;
      inputs.x = plan.rawX ? raw(request.xColumn) : 0;
      p.x = plan.x ? Finite(plan.x->Evaluate(inputs)) : Finite(inputs.x);
      inputs.x = p.x;
      p.y = plan.y ? Finite(plan.y->Evaluate(inputs)) : Finite(raw(request.yColumn));
      p.valid = !std::isnan(p.x) && !std::isnan(p.y);
      batch.Add(p);
    }
    for (int i = 1; i < request.stepLines && !in.Eof(); ++i) {
      in.PassLine();
      ++linesRead;
    }
  }
  batch.Flush();
  check();
  out.lines = in.line();
  out.endMark = in.AtEndMark();
  return out;
}

int ThreadsFor(size_t bytes, const ReadControl& control) {
  const int wanted = control.threads > 0
                         ? control.threads
                         : std::min<int>(kMaxThreads, std::max(1u, std::thread::hardware_concurrency()));
  return std::clamp<int>(static_cast<int>(bytes / kBytesPerThread), 1, wanted);
}

// Where the parts of `rest` start: each just after a line end.
std::vector<size_t> PartStarts(std::string_view rest, int parts) {
  std::vector<size_t> starts{0};
  for (int i = 1; i < parts; ++i) {
    const size_t at = std::max(starts.back(), rest.size() / parts * i);
    const size_t lf = rest.find('\n', at);
    if (lf == std::string_view::npos) break;
    if (lf + 1 > starts.back() && lf + 1 < rest.size()) starts.push_back(lf + 1);
  }
  starts.push_back(rest.size());
  return starts;
}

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

StreamOutcome StreamPlotData(std::string_view bytes, const PlotRequest& request,
                             const std::function<std::unique_ptr<PointSink>()>& makeSink,
                             const ReadControl& control) {
  StreamOutcome out;
  Plan plan;
  out.stopped = MakePlan(request, plan);
  if (!out.stopped.ok()) return out;

  Cursor head(bytes);
  for (int32_t i = 0; i < request.skipLines && !head.Eof(); ++i) head.PassLine();
  // Past the head, a file whose every line is a data line up to its LF
  // and whose points need nothing from the lines before can be cut at
  // line ends; the file ends at the first ^Z, in whichever part it is.
  const std::string_view rest = bytes.substr(head.pos());
  const bool cuttable = request.stepLines <= 1 && request.finalLine == -1 && !plan.usesLineNumber;
  std::vector<size_t> starts;
  if (cuttable) {
    starts = PartStarts(rest, ThreadsFor(rest.size(), control));
  } else {
    starts = {0, rest.size()};
  }
  const size_t parts = starts.size() - 1;

  Shared shared;
  shared.control = &control;
  shared.done = head.pos();
  std::vector<std::unique_ptr<PointSink>> sinks;
  for (size_t i = 0; i < parts; ++i) sinks.push_back(makeSink());
  std::vector<PartOutcome> outcomes(parts);
  auto runPart = [&](size_t i) {
    try {
      if (!cuttable) {
        outcomes[i] = ReadLines(head, 0, plan, request, *sinks[i], shared);
        return;
      }
      Cursor in(rest.substr(starts[i], starts[i + 1] - starts[i]));
      outcomes[i] = ReadLines(in, head.pos() + starts[i], plan, request, *sinks[i], shared);
    } catch (...) {
      // Out of memory in one part: the others stop too, and the failure
      // travels to the caller's thread.
      shared.cancel = true;
      throw;
    }
  };

  if (parts == 1 && control.progress == nullptr) {
    runPart(0);
  } else {
    // Asked once before the reading starts, so a cancel that is already
    // waiting stops it at once.
    if (control.progress && !control.progress->Report(control.progressFrom)) {
      out.cancelled = true;
      return out;
    }
    std::vector<std::future<void>> running;
    try {
      for (size_t i = 0; i < parts; ++i) running.push_back(std::async(std::launch::async, runPart, i));
    } catch (...) {
      // No thread to be had: the parts started stop before they are waited for.
      shared.cancel = true;
      throw;
    }
    const double total = static_cast<double>(std::max<size_t>(bytes.size(), 1));
    for (std::future<void>& f : running) {
      while (f.wait_for(std::chrono::milliseconds(25)) != std::future_status::ready) {
        if (control.progress == nullptr || shared.cancel) continue;
        const double share = static_cast<double>(shared.done.load()) / total;
        if (!control.progress->Report(control.progressFrom +
                                      (control.progressTo - control.progressFrom) * share)) {
          shared.cancel = true;
        }
      }
    }
    // What a part threw is thrown here, once every part has ended.
    for (std::future<void>& f : running) f.get();
  }

  // The parts in order up to the first that stopped.
  int64_t linesBefore = cuttable ? head.line() : 0;
  for (size_t i = 0; i < parts; ++i) {
    out.parts.push_back(std::move(sinks[i]));
    const PartOutcome& o = outcomes[i];
    if (o.cancelled) out.cancelled = true;
    if (o.error) {
      out.stopped = util::Status::Error("line " + std::to_string(linesBefore + o.error->first) +
                                        ": " + o.error->second);
      break;
    }
    linesBefore += o.lines;
    if (o.endMark) break;
  }
  if (shared.cancel) out.cancelled = true;
  return out;
}

namespace {

class Collect : public PointSink {
 public:
  void Take(std::span<const PlotPoint> points) override {
    this->points.insert(this->points.end(), points.begin(), points.end());
  }
  std::vector<PlotPoint> points;
};

}  // namespace

PlotData ReadPlotData(std::string_view bytes, const PlotRequest& request) {
  ReadControl control;
  control.threads = 1;
  StreamOutcome streamed = StreamPlotData(
      bytes, request, [] { return std::make_unique<Collect>(); }, control);
  PlotData out;
  out.stopped = std::move(streamed.stopped);
  for (const std::unique_ptr<PointSink>& part : streamed.parts) {
    const auto& points = static_cast<const Collect&>(*part).points;
    out.points.insert(out.points.end(), points.begin(), points.end());
  }
  return out;
}

std::optional<std::filesystem::path> HostPathOf(const pc98::DosFiles& files, std::string_view dosPath) {
  return files.Resolve(dosPath);
}

}  // namespace graph
