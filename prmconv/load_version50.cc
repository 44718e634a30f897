#include "prmconv/load_version50.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "param_format/header_line.h"
#include "prmconv/common_sections.h"
#include "prmconv/data_file_records.h"
#include "prmconv/param_file.h"
#include "prmconv/param_reader.h"
#include "prmconv/rewrite_rules.h"
#include "prmconv/version50_rules.h"

namespace prmconv {
namespace {

using addinrt::AxisRecordView;
using addinrt::DataFileEntryView;
using param_format::IsVersion50Header;

// 5.0 keeps the scale values per data file; the axis blocks at the end of
// the file pick them up by data-file index.
struct SavedGroup {
  bool filled = false;
  int16_t code = 0;
  double reals[3] = {0, 0, 0};
};

constexpr int kExtraEntry = 21;

// A 5.0 file keeps the values on a logarithmic axis as their decimal
// logarithms.
double FromLogarithm(double v) { return std::pow(10.0, v); }

// 5.0 writes the six texts of HostTable12 in this order.
constexpr Table12Order kTable12Order50 = {0, 1, 2, 4, 3, 5};

class Version50Reader {
 public:
  Version50Reader(const LoadContext& ctx, ParamReader& r) : ctx_(ctx), host_(ctx.host), r_(r) {}

  void Run() {
    r_.SkipLines(1);
    DataFiles();
    if (r_.failed()) return;
    LogFlags();
    r_.SkipLines(1 + 3);
    CommonSettings();
    if (r_.failed()) return;
    r_.SkipLines(10 + 30);
    ReadTable8(r_, host_);
    Table9();
    ReadTable12(r_, host_, kTable12Order50, RewritePercent);
    ReadLegendStrings(r_, host_, RewritePercent);
    ReadTable14(r_, host_, StepsToSize);
    ReadTable15(r_, host_, StepsToSize);
    for (int k : {0, 2, 1, 3}) AxisBlock(k);
    ReadTable11(r_, host_);
  }

 private:
  void DataFiles() {
    const auto table = host_.dataFiles;
    const std::optional<int16_t> n = r_.I();
    r_.EndLine();
    if (!n) return;
    table.set_count(*n);

    // The extra record goes to entry 21 as it stands.
    const DataFileEntryView extra = table.entry(kExtraEntry);
    ReadRecord(&extra, x_[kExtraEntry], y_[kExtraEntry], nullptr);

    SavedGroup x, y;
    std::optional<int16_t> oldKind;
    const auto read = [&](const DataFileEntryView* e) {
      x = y = SavedGroup{};
      oldKind.reset();
      ReadRecord(e, x, y, &oldKind);
    };
    const auto finish = [&](const DataFileEntryView& e, int index) {
      if (oldKind) {
        if (auto type = NewPlotType(*oldKind)) e.set_plotType(*type);
      }
      e.SetI16(DataFileEntryView::kWord92, StepsToSize(e.I16(DataFileEntryView::kWord92)));
      e.set_xExpression(RewriteExpression(e.xExpression()));
      e.set_yExpression(RewriteExpression(e.yExpression()));
      MarkEntryRead(e);
      if (!ctx_.frame.CheckFileExists(e.path(), true)) return false;
      x_[index] = x;
      y_[index] = y;
      return true;
    };
    kept_ = ReadDataFileRecords(ctx_, r_, *n, read, finish);
  }

  // One data-file record of eight lines. The plot kind is handed back
  // unstored, for the caller to renumber.
  void ReadRecord(const DataFileEntryView* e, SavedGroup& x, SavedGroup& y, std::optional<int16_t>* oldKind) {
    using E = DataFileEntryView;
    EntryItems items(r_, e);
    items.PathLine();
    items.I(E::kXColumn);
    items.I(E::kYColumn);
    const std::optional<int16_t> kind = r_.I();
    if (oldKind) *oldKind = kind;
    items.I(E::kWord90);
    items.I(E::kWord92);
    items.L(E::kSkipLines);
    items.I(E::kWord94);
    r_.EndLine();
    ReadGroup(x);
    ReadGroup(y);
    items.I(E::kStepLines);
    items.I(E::kWord102);
    items.I(E::kWord104);
    r_.EndLine();
    items.ClosingLines();
  }

  void ReadGroup(SavedGroup& g) {
    const auto code = r_.I();
    const auto a = r_.R(), b = r_.R(), c = r_.R();
    r_.EndLine();
    if (code && a && b && c) g = SavedGroup{true, *code, {*a, *b, *c}};
  }

  void LogFlags() {
    r_.I();
    const auto lx = r_.I(), ly = r_.I();
    r_.EndLine();
    if (kept_ < 1) return;
    if (lx && (*lx & 0xFF) != 0) {
      for (int k : {0, 2}) host_.axes.record(k).set_axisLog(1);
    }
    if (ly && (*ly & 0xFF) != 0) {
      for (int k : {1, 3}) host_.axes.record(k).set_axisLog(1);
    }
  }

  void CommonSettings() {
    using A = AxisRecordView;
    const auto b = host_.block2;
    const A axis0 = host_.axes.record(0);

    r_.I(b, settings::Block2Word(0));
    common96_ = r_.I();
    common98_ = r_.I();
    for (int j = 1; j < 8; ++j) r_.I(b, settings::Block2Word(j));
    r_.EndLine();

    ReadWordLine(r_, axis0, A::kValues133, 3);

    for (int j : {0, 1, 2}) r_.T(b, settings::Block2Text4(j), 4);
    r_.T(axis0, A::TextOffset(4), 4);
    r_.T(b, settings::Block2Text4(3), 4);
    r_.EndLine();
    if (r_.failed()) return;
    for (int k = 1; k < 4; ++k) host_.axes.record(k).set_text(4, axis0.text(4));

    ReadWordLine(r_, axis0, A::kValues103, 5);
    ReadWordLine(r_, axis0, A::kValues113, 5, StepsToSize);
    ReadWordLine(r_, axis0, A::kValues123, 5);

    // Eight 20-character fields each; the first is dropped, and the last
    // two of each line change places.
    for (auto text : {settings::Block2TextA, settings::Block2TextB}) {
      r_.T(20);
      for (int j : {0, 1, 2, 3, 4, 6, 5}) r_.T(b, text(j), 20);
      r_.EndLine();
    }
    if (r_.failed()) return;

    for (int k = 1; k < 4; ++k) {
      const A a = host_.axes.record(k);
      for (int off = A::kValues103; off <= A::kValues133 + 4; off += 2) {
        a.SetI16(off, axis0.I16(off));
      }
    }
    for (int i = 1; i <= kept_; ++i) {
      const DataFileEntryView e = host_.dataFiles.entry(i);
      if (common96_) e.SetI16(DataFileEntryView::kWord96, *common96_);
      if (common98_) e.SetI16(DataFileEntryView::kWord98, *common98_);
    }
  }

  // The axes' log flags are those the file set before.
  void Table9() {
    const bool logX = host_.axes.record(0).axisLog() == 1;
    const bool logY = host_.axes.record(1).axisLog() == 1;
    ReadTable9(r_, host_, logX ? FromLogarithm : SameReal, logY ? FromLogarithm : SameReal);
  }

  void AxisBlock(int k) {
    const AxisRecordView a = host_.axes.record(k);
    using A = AxisRecordView;
    for (int j : {8, 7, 6, 0, 3, 1, 9, 10, 11}) r_.T(a, A::TextOffset(j), 4);
    r_.EndLine();
    for (int j : {5, 6, 3}) r_.I(a, A::ValueOffset(j));
    const auto t = r_.I();
    auto u = r_.I();
    for (int j : {2, 4}) r_.I(a, A::ValueOffset(j));
    r_.EndLine();
    if (r_.failed()) return;

    if (t && *t == 2) a.set_text(5, "   0");
    if (!u) return;
    const bool isX = k == 0 || k == 2;
    if ((k == 0 || k == 1) && *u == 0 && host_.dataFiles.count() != 0) u = 1;
    // Only indexes whose record the file filled have values to give.
    const int index = *u;
    const bool known = (index >= 1 && index <= kept_) || index == kExtraEntry;
    if (!known) return;
    const SavedGroup& g = isX ? x_[index] : y_[index];
    if (!g.filled) return;

    a.set_axisReal0(g.reals[0]);
    a.set_axisReal8(g.reals[1]);
    a.set_axisReal16(g.reals[2]);
    const uint8_t flag = g.code == 2 ? 1 : 0;
    for (int off : {AxisRecordView::kByte24, AxisRecordView::kByte25, AxisRecordView::kByte26}) {
      a.SetU8(off, flag);
    }
    const DataFileEntryView e = host_.dataFiles.entry(index);
    const int16_t which = (k == 0 || k == 1) ? 0 : 1;
    if (isX) {
      e.set_xAxis(which);
    } else {
      e.set_yAxis(which);
    }
  }

  const LoadContext& ctx_;
  const HostTables& host_;
  ParamReader& r_;
  SavedGroup x_[kExtraEntry + 1];
  SavedGroup y_[kExtraEntry + 1];
  int kept_ = 0;
  std::optional<int16_t> common96_, common98_;
};

}  // namespace

bool LoadVersion50(const LoadContext& ctx, std::string_view path) {
  return ReadParamFile(ctx, path, [&](const std::string& header, ParamReader& r) {
    if (!IsVersion50Header(header)) return false;
    Version50Reader(ctx, r).Run();
    return true;
  });
}

}  // namespace prmconv
