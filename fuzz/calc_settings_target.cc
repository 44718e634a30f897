// ReadCalcSettings on an output file of any bytes, and what the values it
// takes back reach: the item texts, the head lines and the grid.

#include <cmath>

#include "addinrt/code_places.h"
#include "addinrt/data_file_table.h"
#include "calc/calc_file.h"
#include "calc/item_texts.h"
#include "calc/settings_reader.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/fuzz_targets.h"

namespace fuzz {

namespace {

constexpr const char* kFile = "A:\\$CALC$.DAT";
constexpr const char* kRewritten = "A:\\AGAIN.DAT";

util::Status CheckLimits(const calc::CalcSettings& s) {
  using util::Status;
  if (s.divisions < calc::kMinDivisions) return Status::Error("divisions " + std::to_string(s.divisions));
  if (s.plotKind < 0 || s.plotKind >= addinrt::DataFileEntryView::kPlotKinds) {
    return Status::Error("plotKind " + std::to_string(s.plotKind));
  }
  if (s.expression.size() > calc::kMaxText) {
    return Status::Error("an expression of " + std::to_string(s.expression.size()) + " bytes");
  }
  return {};
}

// The settings CALC writes must read back as they were (the reals to the
// digits the file keeps, and only where that text is a number).
util::Status CheckRoundTrip(const calc::CalcSettings& s, const calc::CalcSettings& back) {
  using util::Status;
  if (back.expression != s.expression) return Status::Error("the expression does not read back");
  if (back.divisions != s.divisions || back.plotKind != s.plotKind || back.includeStart != s.includeStart ||
      back.includeEnd != s.includeEnd || back.scaleClear != s.scaleClear) {
    return Status::Error("the integers and flags do not read back");
  }
  for (auto [a, b] : {std::pair{s.startX, back.startX}, {s.endX, back.endX}, {s.widthX, back.widthX}}) {
    if (std::fabs(a - b) > 1e-13 * std::fabs(a)) return Status::Error("a real does not read back");
  }
  return {};
}

bool Moderate(const calc::CalcSettings& s) {
  for (double v : {s.startX, s.endX, s.widthX}) {
    if (!(std::fabs(v) < 1e300)) return false;
  }
  return true;
}

}  // namespace

util::Status CalcSettingsTarget(Input input) {
  Scratch& scratch = Scratch::Get();
  // AGAIN.DAT is there from the start, so that the folder keeps its
  // entries from input to input and the machine its index of them.
  Files files{{"$CALC$.DAT", std::string(reinterpret_cast<const char*>(input.data()), input.size())},
              {"AGAIN.DAT", ""}};
  scratch.Put(files);

  FuzzHost& host = FuzzHost::Fresh();
  calc::CalcSettings s, back;
  util::Status problem = host.RunAddIn([&](addinrt::Runtime& rt) {
    pc98::Machine& m = rt.machine();
    calc::ReadCalcSettings(m, kFile, s, addinrt::PlaceOf(m, addinrt::CodePlace::kCalcReadBack));
    if (!CheckLimits(s).ok() || s.expression.empty()) return;
    // What the values reach in the dialog and the next output file.
    (void)calc::BuildItemTexts(s);
    const calc::Grid grid = calc::GridOf(s);
    std::string lines;
    calc::AppendDataLine(lines, grid.X(grid.first));
    calc::AppendDataLine(lines, grid.X(grid.last));
    std::string& again = files["AGAIN.DAT"];
    again = calc::HeadLine1(s.expression) + "\r\n" + calc::HeadLine2(s) + "\r\n" + lines;
    scratch.Write("AGAIN.DAT", again);
    calc::ReadCalcSettings(m, kRewritten, back, addinrt::PlaceOf(m, addinrt::CodePlace::kCalcReadBack));
  });
  if (!problem.ok()) return problem;
  if (problem = CheckLimits(s); !problem.ok()) return problem;
  if (!s.expression.empty() && Moderate(s)) {
    if (problem = CheckRoundTrip(s, back); !problem.ok()) return problem;
  }
  if (problem = ChangedOutside(host.SegmentAtStart(), host.Segment(), {}); !problem.ok()) return problem;
  if (scratch.Look() != files) return util::Status::Error("the files changed");
  return {};
}

}  // namespace fuzz
