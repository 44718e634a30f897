// ReadColumnData on a data file of any bytes.

#include <bit>
#include <cmath>

#include "fft/column_reader.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/fuzz_targets.h"

namespace fuzz {

namespace {

// What no reading writes: a NaN with a payload of its own.
constexpr uint64_t kUnwrittenBits = 0x7FF8'0000'DEAD'BEEF;

double Unwritten() { return std::bit_cast<double>(kUnwrittenBits); }
bool IsUnwritten(double d) { return std::bit_cast<uint64_t>(d) == kUnwrittenBits; }

// A value the 6-byte real can hold.
bool Holdable(double v) {
  const double a = std::fabs(v);
  return a == 0 || (a >= std::ldexp(1.0, -128) && a < std::ldexp(1.0, 127));
}

util::Status CheckPart(const fft::PointArray& part, int16_t column, int count, const char* name) {
  for (int i = 0; i < fft::kMaxPoints; ++i) {
    const double v = part[i];
    auto at = [&](const std::string& what) {
      return util::Status::Error(std::string(name) + "[" + std::to_string(i) + "]" + what);
    };
    if (count >= 0 && i >= count) {
      if (!IsUnwritten(v)) return at(" written past the count " + std::to_string(count));
      continue;
    }
    if (IsUnwritten(v)) {
      if (count >= 0 && column != 0) return at(" not written below the count");
      continue;
    }
    if (column == 0 && count >= 0 && v != i + 1) return at(" is not the running number");
    if (!Holdable(v)) return at(" holds " + std::to_string(v));
  }
  return {};
}

}  // namespace

util::Status ColumnDataTarget(Input input) {
  fft::ColumnRequest request;
  std::string_view file(reinterpret_cast<const char*>(input.data()), input.size());
  if (input.size() >= 4) {
    request.realColumn = static_cast<int16_t>(input[0] % 10);
    request.imagColumn = static_cast<int16_t>(input[1] % 10);
    request.skipLines = static_cast<int16_t>(input[2] % 4);
    request.stepLines = static_cast<int16_t>(1 + (input[2] >> 2) % 3);
    request.finalLine = static_cast<int16_t>(input[3] < 0x80 ? -1 : input[3] - 0x80);
    file.remove_prefix(4);
  }
  Scratch& scratch = Scratch::Get();
  const Files files{{"DATA.DAT", std::string(file)}};
  scratch.Put(files);

  FuzzHost& host = FuzzHost::Fresh();
  static fft::PointArray realPart, imagPart;
  realPart.fill(Unwritten());
  imagPart.fill(Unwritten());
  int16_t count = -2;
  util::Status problem = host.RunAddIn(
      [&](addinrt::Runtime& rt) { count = fft::ReadColumnData(rt, "A:\\DATA.DAT", request, realPart, imagPart); });
  if (!problem.ok()) return problem;
  if (count < -1 || count > fft::kMaxPoints) return util::Status::Error("answered " + std::to_string(count));
  if (problem = CheckPart(realPart, request.realColumn, count, "realPart"); !problem.ok()) return problem;
  if (problem = CheckPart(imagPart, request.imagColumn, count, "imagPart"); !problem.ok()) return problem;
  if (problem = ChangedOutside(host.SegmentAtStart(), host.Segment(), {}); !problem.ok()) return problem;
  if (scratch.Look() != files) return util::Status::Error("the files changed");
  return {};
}

}  // namespace fuzz
