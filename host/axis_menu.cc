#include "host/axis_menu.h"

#include <cmath>

#include "addinrt/number_text.h"
#include "addinrt/sci_text.h"
#include "addinrt/sjis_text.h"
#include "host/interactive_screen.h"
#include "host/menu_parts.h"
#include "util/shift_jis.h"

namespace host {
namespace {

using addinrt::AxisRecordView;
using util::Utf8ToCp932;

enum Item { kScale = 0, kLow, kHigh, kStep, kLog, kDone, kItems };

constexpr const char* kAxisNames[] = {"X axis (bottom)", "Y axis (left)", "U axis (top)", "R axis (right)"};
constexpr int kColumn = 38, kRow = 3, kItemWidth = 30, kFieldColumn = 50;

std::vector<PullDownItem> Items(const AxisRecordView& a) {
  const bool fixed = AxisFixed(a);
  return {
      {Utf8ToCp932(std::string("Scale     : ") + (fixed ? "fixed" : "automatic")),
       "Scale: automatic (from the data) or fixed (the low end, high end and tick step below)"},
      {Utf8ToCp932("Low end   :") + addinrt::SciText(a.axisReal0(), 15), "Low end: where a fixed axis starts"},
      {Utf8ToCp932("High end  :") + addinrt::SciText(a.axisReal8(), 15), "High end: where a fixed axis ends"},
      {Utf8ToCp932("Tick step :") + addinrt::SciText(a.axisReal16(), 15),
       "Tick step: the distance of a fixed axis's ticks"},
      {Utf8ToCp932(std::string("Log scale : ") + (a.axisLog() == 1 ? "on" : "off")),
       "Log scale: a logarithmic axis (decades) or a linear one"},
      {Utf8ToCp932("Done"), "Done: close the axis"},
  };
}

// True for Done; false for the close-window key, which goes back to the
// list of axes.
bool EditAxis(MenuContext& ctx, const AxisRecordView& a, int k) {
  Dialog dialog(ctx, kColumn, kRow, kItemWidth, kItems, std::string(" ") + kAxisNames[k] + " ");
  for (;;) {
    const int r = dialog.Run(Items(a));
    const int row = r >= 0 ? dialog.FieldRow(r) : 0;
    switch (r) {
      case kScale: SetAxisFixed(a, !AxisFixed(a)); break;
      case kLow:
        if (auto v = EditRealNumber(ctx, kFieldColumn, row, "LOW END", a.axisReal0())) a.set_axisReal0(*v);
        break;
      case kHigh:
        if (auto v = EditRealNumber(ctx, kFieldColumn, row, "HIGH END", a.axisReal8())) a.set_axisReal8(*v);
        break;
      case kStep:
        if (auto v = EditRealNumber(ctx, kFieldColumn, row, "TICK STEP", a.axisReal16())) a.set_axisReal16(*v);
        break;
      case kLog: a.set_axisLog(a.axisLog() == 1 ? 0 : 1); break;
      case kDone: return true;
      default: return false;
    }
  }
}

}  // namespace

std::string AxisRangeText(double low, double high) {
  // The shortest scientific texts whose ends, as they read, span the range
  // within a hundredth of it.
  const double span = high - low;
  for (int width = 10; width < 23; ++width) {
    const std::string a = addinrt::SciText(low, width), b = addinrt::SciText(high, width);
    double ra = low, rb = high;
    if (!addinrt::ParseReal(a, ra) || !addinrt::ParseReal(b, rb)) break;
    if (std::abs((rb - ra) - span) <= std::abs(span) / 100) return a + " .." + b;
  }
  return addinrt::SciText(low, 23) + " .." + addinrt::SciText(high, 23);
}

bool AxisFixed(const AxisRecordView& a) {
  return a.U8(AxisRecordView::kByte24) != 0 && a.U8(AxisRecordView::kByte25) != 0 && a.U8(AxisRecordView::kByte26) != 0;
}

void SetAxisFixed(const AxisRecordView& a, bool fixed) {
  for (int off : {AxisRecordView::kByte24, AxisRecordView::kByte25, AxisRecordView::kByte26}) {
    a.SetU8(off, fixed ? 1 : 0);
  }
}

MenuEnd RunAxisMenu(MenuContext& ctx, int& last) {
  for (;;) {
    std::vector<PullDownItem> items;
    for (int k = 0; k < addinrt::AxisTableView::kRecords; ++k) {
      const AxisRecordView a = ctx.segment().axisTable().record(k);
      std::string what = AxisFixed(a) ? "fixed " + AxisRangeText(a.axisReal0(), a.axisReal8()) : "automatic";
      if (a.axisLog() == 1) what += ", log";
      std::string label = kAxisNames[k];
      label.resize(16, ' ');
      items.push_back({Utf8ToCp932(label + what), std::string(kAxisNames[k]) + ": its scale, range, ticks and log"});
    }
    const int r = PullDown(ctx, kBarAxis, " Axis ", items, last, true);
    if (r == -2) return MenuEnd::kLeft;
    if (r == -3) return MenuEnd::kRight;
    if (r < 0) return MenuEnd::kClosed;
    const AxisRecordView a = ctx.segment().axisTable().record(r);
    const bool done = EditAxis(ctx, a, r);
    ctx.SetStatus(Utf8ToCp932(std::string("Axis: ") + kAxisNames[r] + (AxisFixed(a) ? " fixed" : " automatic")));
    if (done) return MenuEnd::kDone;
  }
}

}  // namespace host
