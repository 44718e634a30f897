#include "graph/plot_data.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>

#include "graph/data_cursor.h"
#include "graph/expression.h"
#include "graph/plot_data_line.h"
#include "graph/progress.h"
#include "graph/start_job.h"
#include "pc98/dos_files.h"
#include "util/allowed_cpus.h"
#include "util/data_file_lines.h"

namespace graph {
namespace {

constexpr int kMaxColumn = util::DataColumns::kMax;
constexpr size_t kBatch = 4096;
constexpr uint64_t kCheckEvery = 1 << 20;      // bytes between progress steps
constexpr uint64_t kBytesPerThread = 4 << 20;  // a thread pays off from this much on
constexpr int kMaxThreads = 16;
constexpr size_t kProbeBytes = 64 << 10;   // read at a time to find where a part starts
constexpr uint64_t kProbeReach = 1 << 20;  // how far a part's start is looked for

}  // namespace

// What one entry reads from each data line.
struct ReadingPlan {
  std::optional<Expression> x, y;
  bool rawX = false, rawY = false;  // the X or Y column taken as it stands
  util::DataColumns columns;        // split 1..count, the marked ones converted
  bool usesLineNumber = false;      // %00 or column 0: needs the lines before
};

namespace {

using Plan = ReadingPlan;

void Need(Plan& plan, int column) {
  if (column < 1) return;
  plan.columns.number[static_cast<size_t>(column)] = true;
  plan.columns.count = std::max(plan.columns.count, column);
}

util::Status MakePlan(const PlotRequest& r, Plan& plan) {
  for (auto [column, name] : {std::pair{r.xColumn, "X"}, std::pair{r.yColumn, "Y"}}) {
    if (column < 0 || column > kMaxColumn) {
      return util::Status::Error(std::string(name) + " column " + std::to_string(column) + " is not 0..99");
    }
  }
  for (auto [text, expr, name] : {std::tuple{&r.xExpression, &plan.x, "X"}, std::tuple{&r.yExpression, &plan.y, "Y"}}) {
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
double Finite(double v) { return std::isfinite(v) ? v : NAN; }

// What the threads of one read share: the bytes done, and the request to stop.
struct Shared {
  std::atomic<uint64_t> done{0};
  std::atomic<bool> cancel{false};
  const ReadControl* control = nullptr;
};

// How a part ended: its lines, what it counted (lines within the part),
// and why it stopped.
struct PartOutcome {
  std::optional<std::pair<int64_t, std::string>> error;
  util::Status failed;
  ReadCounts counts;
  bool firstIsWords = false;  // its first gap is its first line, and holds words
  int64_t lines = 0;
  bool cancelled = false;
  bool endMark = false;  // stopped at a ^Z: the file ends in this part
};

// Points on their way to the sink, written in place (a point built apart
// and copied in would be stored in pieces and loaded whole: a stall),
// with where their lines start, into the thread's own storage, made once.
// The last points go by Flush, which may throw (a sink out of memory), so
// never from a destructor.
class Batch {
 public:
  Batch(PointSink& sink, bool lineStarts)
      : sink_(sink), points_(Points()), starts_(Starts()), lineStarts_(lineStarts) {}
  void Add(double x, double y, bool valid, uint64_t lineStart) {
    PlotPoint& p = points_[used_];
    p.x = x;
    p.y = y;
    p.valid = valid;
    starts_[used_] = lineStart;
    ++added_;
    if (++used_ == kBatch) Flush();
  }
  void Flush() {
    if (used_ > 0) {
      const std::span<const PlotPoint> points(points_.data(), used_);
      if (lineStarts_) {
        sink_.TakeFrom(points, std::span<const uint64_t>(starts_.data(), used_));
      } else {
        sink_.Take(points);
      }
    }
    used_ = 0;
  }
  int64_t added() const { return added_; }

 private:
  static std::vector<PlotPoint>& Points() {
    thread_local std::vector<PlotPoint> points(kBatch);
    return points;
  }
  static std::vector<uint64_t>& Starts() {
    thread_local std::vector<uint64_t> starts(kBatch);
    return starts;
  }
  PointSink& sink_;
  std::vector<PlotPoint>& points_;
  std::vector<uint64_t>& starts_;
  bool lineStarts_;
  size_t used_ = 0;
  int64_t added_ = 0;
};

// Each thread's read buffer, kept from one read to the next.
std::vector<char>& ThreadBuffer() {
  thread_local std::vector<char> buffer;
  return buffer;
}

size_t BufferBytes(const ReadControl& control) {
  return control.bufferBytes > 0 ? control.bufferBytes : DataCursor::kBufferBytes;
}

// Reads the data lines from `in` (the head already passed) to the end,
// the final line, a line that stops the reading, or `most` points.
PartOutcome ReadLines(DataCursor& in, const Plan& plan, const PlotRequest& request, PointSink& sink, Shared& shared,
                      int64_t most = INT64_MAX) {
  const ReadControl& control = *shared.control;
  PartOutcome out;
  Batch batch(sink, control.lineStarts);
  int64_t linesRead = 0;
  double lineNumber = 0;
  std::vector<double> columns(static_cast<size_t>(plan.columns.count), NAN);
  std::string lineScratch, fieldScratch;
  const int64_t firstLine = in.line() + 1;
  const bool oneScan = control.oneScan && plan.columns.count > 0;
  bool broken = false;  // the last point is a gap: a blank line adds no other
  uint64_t checked = in.pos();
  auto check = [&] {
    const uint64_t pos = in.pos();
    shared.done.fetch_add(pos - checked, std::memory_order_relaxed);
    checked = pos;
    return !shared.cancel.load(std::memory_order_relaxed);
  };
  auto gap = [&](uint64_t start) {
    if (control.breaks) batch.Add(NAN, NAN, false, start);
    broken = true;
  };
  auto point = [&](uint64_t start) __attribute__((always_inline)) {
    lineNumber += 1;
    auto raw = [&](int16_t column) { return column == 0 ? lineNumber : columns[static_cast<size_t>(column - 1)]; };
    double x, y;
    if (plan.x || plan.y) {
      ExpressionInputs inputs{lineNumber, columns, 0};
      inputs.x = plan.rawX ? raw(request.xColumn) : 0;
      x = plan.x ? Finite(plan.x->Evaluate(inputs)) : Finite(inputs.x);
      inputs.x = x;
      y = plan.y ? Finite(plan.y->Evaluate(inputs)) : Finite(raw(request.yColumn));
    } else {
      x = Finite(raw(request.xColumn));
      y = Finite(raw(request.yColumn));
    }
    const bool valid = !std::isnan(x) && !std::isnan(y);
    batch.Add(x, y, valid, start);
    broken = !valid;
    out.counts.points += valid;
  };
  auto step = [&] {
    for (int i = 1; i < request.stepLines && !in.Eof(); ++i) {
      in.PassLine();
      ++linesRead;
    }
  };
  while (batch.added() < most && !in.Eof() && (request.finalLine == -1 || linesRead < request.finalLine)) {
    if (in.pos() - checked >= kCheckEvery && !check()) {
      out.cancelled = true;
      break;
    }
    if (oneScan) {
      // The common lines from here, one run taken in place.
      const std::string_view buffered = in.Buffered();
      const uint64_t base = in.pos();  // where buffered[0] lies
      const char* p = buffered.data();
      const char* const end = p + buffered.size();
      const int64_t lines = request.stepLines > 1     ? 1
                            : request.finalLine == -1 ? INT64_MAX
                                                      : request.finalLine - linesRead;
      const int64_t run = std::min(lines, most - batch.added());
      int64_t taken = 0;
      while (taken < run) {
        const char* const line = p;
        const size_t length = util::ReadCommonDataLine({p, static_cast<size_t>(end - p)}, plan.columns, columns.data());
        if (length == 0) break;
        p += length;
        ++taken;
        point(base + static_cast<uint64_t>(line - buffered.data()));
      }
      if (taken > 0) {
        in.TakeLines(static_cast<size_t>(p - buffered.data()), taken);
        linesRead += taken;
        step();
        continue;
      }
    }
    const uint64_t start = in.pos();
    const LineReading reading = ReadDataLine(in.DataLine(lineScratch), plan.columns, columns.data(), fieldScratch);
    ++linesRead;
    if (reading.kind == LineKind::kShort) {
      out.error = std::pair{in.line(), "fewer than " + std::to_string(plan.columns.count) + " columns"};
      break;
    }
    if (reading.kind == LineKind::kBlank && !broken) gap(start);
    if (reading.kind == LineKind::kNotNumbers) {
      lineNumber += 1;
      if (out.counts.linesNotNumbers++ == 0) {
        out.counts.firstNotNumbers = in.line();
        out.firstIsWords = reading.words && in.line() == firstLine;
      }
      gap(start);
    }
    if (reading.kind == LineKind::kNumbers) point(start);
    step();
  }
  batch.Flush();
  check();
  out.lines = in.line();
  out.endMark = in.AtEndMark();
  out.failed = in.failure();
  return out;
}

int ThreadsFor(uint64_t bytes, const ReadControl& control) {
  const int wanted = ReadingThreads(control.threads);
  return static_cast<int>(std::clamp<uint64_t>(bytes / kBytesPerThread, 1, static_cast<uint64_t>(wanted)));
}

// Where the parts of the `size` bytes from `from` start: each just after
// a line end within reach of where it would start (a part without one
// is left to the part before it, so a file of very long lines is not
// read through twice).
std::vector<uint64_t> PartStarts(const DataSource& source, uint64_t from, uint64_t size, int parts,
                                 util::Status& failed) {
  std::vector<uint64_t> starts{0};
  std::vector<char> probe(parts > 1 ? kProbeBytes : 0);
  for (int i = 1; i < parts; ++i) {
    uint64_t at = std::max(starts.back(), size / parts * i);
    const uint64_t limit = std::min(at + kProbeReach, i + 1 < parts ? size / parts * (i + 1) : size);
    while (at < limit) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(probe.size(), limit - at));
      if (util::Status read = source.Read(from + at, probe.data(), n); !read.ok()) {
        failed = std::move(read);
        return {0, size};
      }
      if (const void* lf = std::memchr(probe.data(), '\n', n)) {
        const uint64_t next = at + static_cast<uint64_t>(static_cast<const char*>(lf) - probe.data()) + 1;
        if (next > starts.back() && next < size) starts.push_back(next);
        break;
      }
      at += n;
    }
  }
  starts.push_back(size);
  return starts;
}

}  // namespace

std::string NotNumbersNote(const ReadCounts& counts, std::string_view one, std::string_view many) {
  const int64_t n = counts.linesNotNumbers;
  if (n == 0) return "";
  std::string note = n == 1 ? "1 line not numbers (line " : std::to_string(n) + " lines not numbers (first: line ";
  note += std::to_string(counts.firstNotNumbers);
  if (counts.namesSkip > 0) {
    note += ", column names? skip " + std::to_string(counts.namesSkip) + (counts.namesSkip == 1 ? " line" : " lines");
  }
  note += "), ";
  note += n == 1 ? one : many;
  return note;
}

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

StreamOutcome StreamPlotData(const DataSource& source, const PlotRequest& request, const PartSinkMaker& makeSink,
                             const ReadControl& control) {
  StreamOutcome out;
  Plan plan;
  out.stopped = MakePlan(request, plan);
  if (!out.stopped.ok()) return out;

  DataCursor head(source, 0, source.size(), ThreadBuffer(), BufferBytes(control));
  head.SkipByteOrderMark();
  for (int32_t i = 0; i < request.skipLines && !head.Eof(); ++i) head.PassLine();
  if (!head.failure().ok()) {
    out.failed = head.failure();
    return out;
  }
  // Past the head, a file whose every line is a data line up to its LF
  // and whose points need nothing from the lines before can be cut at
  // line ends; the file ends at the first ^Z, in whichever part it is.
  const uint64_t restFrom = head.pos(), rest = source.size() - restFrom;
  const bool cuttable = request.stepLines <= 1 && request.finalLine == -1 && !plan.usesLineNumber;
  const std::vector<uint64_t> starts = cuttable
                                           ? PartStarts(source, restFrom, rest, ThreadsFor(rest, control), out.failed)
                                           : std::vector<uint64_t>{0, rest};
  if (!out.failed.ok()) return out;
  const size_t parts = starts.size() - 1;

  Shared shared;
  shared.control = &control;
  shared.done = restFrom;
  std::vector<std::unique_ptr<PointSink>> sinks;
  for (size_t i = 0; i < parts; ++i) sinks.push_back(makeSink(parts));
  std::vector<PartOutcome> outcomes(parts);
  auto runPart = [&](size_t i) {
    try {
      if (!cuttable) {
        outcomes[i] = ReadLines(head, plan, request, *sinks[i], shared);
        return;
      }
      DataCursor in(source, restFrom + starts[i], restFrom + starts[i + 1], ThreadBuffer(), BufferBytes(control));
      outcomes[i] = ReadLines(in, plan, request, *sinks[i], shared);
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
      for (size_t i = 0; i < parts; ++i) running.push_back(StartJob([&runPart, i] { runPart(i); }));
    } catch (...) {
      // Out of memory starting a part: those started stop before they are waited for.
      shared.cancel = true;
      throw;
    }
    const double total = static_cast<double>(std::max<uint64_t>(source.size(), 1));
    for (std::future<void>& f : running) {
      for (;;) {
        const std::future_status status = f.wait_for(std::chrono::milliseconds(25));
        if (status != std::future_status::timeout) break;
        if (control.progress == nullptr || shared.cancel) continue;
        const double share = static_cast<double>(shared.done.load()) / total;
        if (!control.progress->Report(control.progressFrom + (control.progressTo - control.progressFrom) * share)) {
          shared.cancel = true;
        }
      }
      // Runs a deferred part; passes on what a thread threw (the others,
      // told to stop, are waited for as their futures go).
      f.get();
    }
  }

  for (const PartOutcome& o : outcomes) {
    if (!o.failed.ok()) {
      out.failed = o.failed;
      return out;
    }
  }
  // The parts in order up to the first that stopped.
  int64_t linesBefore = cuttable ? head.line() : 0;
  for (size_t i = 0; i < parts; ++i) {
    out.parts.push_back(std::move(sinks[i]));
    const PartOutcome& o = outcomes[i];
    if (o.cancelled) out.cancelled = true;
    out.counts.points += o.counts.points;
    if (o.counts.linesNotNumbers > 0) {
      if (out.counts.linesNotNumbers == 0) {
        out.counts.firstNotNumbers = linesBefore + o.counts.firstNotNumbers;
        if (i == 0 && o.firstIsWords) out.counts.namesSkip = static_cast<int32_t>(out.counts.firstNotNumbers);
      }
      out.counts.linesNotNumbers += o.counts.linesNotNumbers;
    }
    if (o.error) {
      out.stopped =
          util::Status::Error("line " + std::to_string(linesBefore + o.error->first) + ": " + o.error->second);
      break;
    }
    linesBefore += o.lines;
    if (o.endMark) break;
  }
  if (shared.cancel) out.cancelled = true;
  return out;
}

StreamOutcome StreamPlotData(const DataSource& source, const PlotRequest& request,
                             const std::function<std::unique_ptr<PointSink>()>& makeSink, const ReadControl& control) {
  return StreamPlotData(source, request, PartSinkMaker([&makeSink](size_t) { return makeSink(); }), control);
}

StreamOutcome StreamPlotData(std::string_view bytes, const PlotRequest& request,
                             const std::function<std::unique_ptr<PointSink>()>& makeSink, const ReadControl& control) {
  return StreamPlotData(DataSource::Of(bytes), request, makeSink, control);
}

int ReadingThreads(int asked) { return asked > 0 ? asked : std::min(kMaxThreads, util::AllowedCpus()); }

bool PointsReadAgain(const PlotRequest& request) {
  Plan plan;
  return MakePlan(request, plan).ok() && !plan.usesLineNumber;
}

util::Result<LinesReadAgain> LinesReadAgain::For(const DataSource& source, const PlotRequest& request) {
  auto plan = std::make_shared<Plan>();
  if (util::Status made = MakePlan(request, *plan); !made.ok()) return made;
  if (plan->usesLineNumber) return util::Status::Error("the points need the lines before them");
  LinesReadAgain again(source, request, std::move(plan));
  again.request_.finalLine = -1;  // a range ends where the first reading's points did
  return again;
}

util::Status LinesReadAgain::Read(uint64_t from, uint64_t to, int64_t count, PointSink& sink) const {
  const ReadControl control;
  Shared shared;
  shared.control = &control;
  DataCursor in(*source_, from, std::min(to, source_->size()), ThreadBuffer(), BufferBytes(control));
  return ReadLines(in, *plan_, request_, sink, shared, count).failed;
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
  out.counts = streamed.counts;
  for (const std::unique_ptr<PointSink>& part : streamed.parts) {
    const auto& points = static_cast<const Collect&>(*part).points;
    out.points.insert(out.points.end(), points.begin(), points.end());
  }
  return out;
}

std::optional<std::filesystem::path> HostPathOf(const pc98::DosFiles& files, std::string_view dosPath) {
  return files.Resolve(dosPath);
}

util::Result<DataSource> OpenDataFile(const pc98::DosFiles& files, std::string_view dosPath) {
  const std::optional<std::filesystem::path> host = HostPathOf(files, dosPath);
  if (!host) return util::Status::Error(std::string("cannot be read: ") + std::strerror(ENOENT));
  return DataSource::Open(*host);
}

}  // namespace graph
