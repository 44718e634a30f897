// The host's plot-data reader on any bytes and any request: one call into
// the reader, then what its answer must hold.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fuzz/fuzz_targets.h"
#include "fuzz/text_checks.h"
#include "graph/plot_data.h"

namespace fuzz {

namespace {

using util::Status;

// Seven bytes of request, then the X and Y expressions of the lengths the
// last two of them give, then the data file.
constexpr size_t kHead = 7;

graph::PlotRequest RequestOf(Input& input) {
  graph::PlotRequest r;
  if (input.size() < kHead) return r;
  auto small = [&](size_t i) { return static_cast<int8_t>(input[i]); };
  r.xColumn = small(0);
  r.yColumn = small(1);
  r.skipLines = small(2);
  r.stepLines = small(3);
  r.finalLine = small(4);
  const size_t xLength = input[5] % 64, yLength = input[6] % 64;
  input = input.subspan(kHead);
  auto take = [&](size_t n) {
    n = std::min(n, input.size());
    std::string text(reinterpret_cast<const char*>(input.data()), n);
    input = input.subspan(n);
    return text;
  };
  r.xExpression = take(xLength);
  r.yExpression = take(yLength);
  return r;
}

class Collect : public graph::PointSink {
 public:
  void Take(std::span<const graph::PlotPoint> p) override { points.insert(points.end(), p.begin(), p.end()); }
  std::vector<graph::PlotPoint> points;
};

bool SamePoints(const std::vector<graph::PlotPoint>& a, const std::vector<graph::PlotPoint>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::memcmp(&a[i].x, &b[i].x, sizeof a[i].x) != 0 || std::memcmp(&a[i].y, &b[i].y, sizeof a[i].y) != 0 ||
        a[i].valid != b[i].valid) {
      return false;
    }
  }
  return true;
}

// The rules' own path alone, through a buffer of a few bytes: what the
// one-scan path and the usual buffer gave, bit for bit.
Status SameByTheRules(std::string_view file, const graph::PlotRequest& request, const graph::PlotData& data) {
  graph::ReadControl control;
  control.threads = 1;
  control.oneScan = false;
  control.bufferBytes = 7;
  graph::StreamOutcome read = graph::StreamPlotData(
      file, request, [] { return std::make_unique<Collect>(); }, control);
  std::vector<graph::PlotPoint> points;
  for (const auto& part : read.parts) {
    const auto& p = static_cast<const Collect&>(*part).points;
    points.insert(points.end(), p.begin(), p.end());
  }
  if (!SamePoints(points, data.points)) {
    return Status::Error("the rules' path read " + std::to_string(points.size()) + " points, the one scan " +
                         std::to_string(data.points.size()) + " (or other values)");
  }
  if (read.stopped.message() != data.stopped.message()) {
    return Status::Error("the rules' path stopped with \"" + read.stopped.message() + "\", the one scan with \"" +
                         data.stopped.message() + "\"");
  }
  const graph::ReadCounts& a = read.counts;
  const graph::ReadCounts& b = data.counts;
  if (a.points != b.points || a.linesNotNumbers != b.linesNotNumbers || a.firstNotNumbers != b.firstNotNumbers ||
      a.namesSkip != b.namesSkip) {
    return Status::Error("the two paths counted differently");
  }
  return {};
}

}  // namespace

Status PlotDataTarget(Input input) {
  const graph::PlotRequest request = RequestOf(input);
  const std::string_view file(reinterpret_cast<const char*>(input.data()), input.size());
  const graph::PlotData data = graph::ReadPlotData(file, request);

  for (size_t i = 0; i < data.points.size(); ++i) {
    const graph::PlotPoint& p = data.points[i];
    const bool finite = std::isfinite(p.x) && std::isfinite(p.y);
    if (p.valid != finite) {
      return Status::Error("point " + std::to_string(i) + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                           ") is marked " + (p.valid ? "valid" : "a gap"));
    }
    if (std::isinf(p.x) || std::isinf(p.y)) return Status::Error("point " + std::to_string(i) + " is infinite");
  }
  // A line gives one point at most; a line ends at a CR, an LF or the end.
  const size_t lines =
      1 + static_cast<size_t>(std::count_if(file.begin(), file.end(), [](char c) { return c == '\n' || c == '\r'; }));
  if (data.points.size() > lines) {
    return Status::Error(std::to_string(data.points.size()) + " points from " + std::to_string(lines) + " lines");
  }
  if (request.finalLine >= 0 && data.points.size() > static_cast<size_t>(request.finalLine)) {
    return Status::Error(std::to_string(data.points.size()) + " points past the final line " +
                         std::to_string(request.finalLine));
  }
  const int64_t valid = std::count_if(data.points.begin(), data.points.end(), [](const auto& p) { return p.valid; });
  if (data.counts.points != valid) {
    return Status::Error(std::to_string(data.counts.points) + " points counted, " + std::to_string(valid) + " given");
  }
  if (data.counts.linesNotNumbers > 0 &&
      (data.counts.firstNotNumbers < 1 || static_cast<size_t>(data.counts.firstNotNumbers) > lines)) {
    return Status::Error("the first line not numbers is line " + std::to_string(data.counts.firstNotNumbers));
  }
  if (Status same = SameByTheRules(file, request, data); !same.ok()) return same;
  const bool columnsOk = request.xColumn >= 0 && request.xColumn <= 99 && request.yColumn >= 0 && request.yColumn <= 99;
  if (!columnsOk && (data.stopped.ok() || !data.points.empty())) {
    return Status::Error("columns " + std::to_string(request.xColumn) + " and " + std::to_string(request.yColumn) +
                         " read");
  }
  if (data.stopped.ok()) return {};

  // The reason is printed as a line of kxhost's; one that names a line
  // names one at or after the points read.
  const std::string& why = data.stopped.message();
  if (Status bad = CheckTerminalText(why, false); !bad.ok()) return bad.Context("the stop reason");
  if (why.rfind("line ", 0) == 0) {
    const long line = std::strtol(why.c_str() + 5, nullptr, 10);
    if (line < 1 || static_cast<size_t>(line) > lines || data.points.size() >= static_cast<size_t>(line)) {
      return Status::Error("stopped at line " + std::to_string(line) + " with " + std::to_string(data.points.size()) +
                           " points of " + std::to_string(lines) + " lines");
    }
  } else if (!data.points.empty()) {
    return Status::Error("stopped before reading (" + why + ") with " + std::to_string(data.points.size()) + " points");
  }
  return {};
}

}  // namespace fuzz
