#include "prmconv/load_version50.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "prmconv/data_file_records.h"
#include "prmconv/header_line.h"
#include "prmconv/param_reader.h"
#include "prmconv/rewrite_rules.h"
#include "prmconv/version50_rules.h"

namespace prmconv {
namespace {

using addinrt::AxisRecordView;
using addinrt::DataFileEntryView;
using addinrt::MemoryView;

// 5.0 keeps the scale values per data file; the axis blocks at the end of
// the file pick them up by data-file index.
struct SavedGroup {
  bool filled = false;
  int16_t code = 0;
  double reals[3] = {0, 0, 0};
};

constexpr int kExtraEntry = 21;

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
    Table8();
    Table9();
    Table12();
    Legends();
    Table14();
    Table15();
    for (int k : {0, 2, 1, 3}) AxisBlock(k);
    Table11();
  }

 private:
  void DataFiles() {
    const auto table = host_.dataFiles;
    const std::optional<int16_t> n = r_.I();
    r_.EndLine();
    if (!n) return;
    table.set_count(*n);

    // The extra record goes to entry 21 as it stands.
    ReadRecord(table.entry(kExtraEntry), x_[kExtraEntry], y_[kExtraEntry], nullptr);

    int kept = 0;
    for (int i = 0; i < *n && !r_.failed(); ++i) {
      if (kept >= addinrt::DataFileTableView::kMaxFiles) {
        // Past the table's 20 files a record is read only to stay in step.
        SavedGroup x, y;
        ReadRecord(std::nullopt, x, y, nullptr);
        continue;
      }
      const DataFileEntryView e = table.entry(kept + 1);
      SavedGroup x, y;
      std::optional<int16_t> oldKind;
      ReadRecord(e, x, y, &oldKind);
      if (r_.failed()) break;
      if (oldKind) {
        if (auto type = NewPlotType(*oldKind)) e.set_plotType(*type);
      }
      e.SetI16(DataFileEntryView::kWord92, StepsToSize(e.I16(DataFileEntryView::kWord92)));
      e.set_xExpression(RewriteExpression(e.xExpression()));
      e.set_yExpression(RewriteExpression(e.yExpression()));
      MarkEntryRead(e);
      if (ctx_.frame.CheckFileExists(e.path(), true)) {
        KeepEntry(ctx_.machine, e);
        ++kept;
        x_[kept] = x;
        y_[kept] = y;
      }
    }
    kept_ = kept;
    table.set_count(static_cast<int16_t>(kept));
  }

  // One data-file record of eight lines. The plot kind is handed back
  // unstored, for the caller to renumber.
  void ReadRecord(std::optional<DataFileEntryView> e, SavedGroup& x, SavedGroup& y,
                  std::optional<int16_t>* oldKind) {
    using E = DataFileEntryView;
    auto i16 = [&](int off) { if (auto v = r_.I(); v && e) e->SetI16(off, *v); };
    auto text = [&](int off, int w) { if (auto v = r_.T(w); v && e) e->SetText(off, w, *v); };

    text(E::kPath, 79);
    r_.EndLine();
    i16(E::kXColumn);
    i16(E::kYColumn);
    const std::optional<int16_t> kind = r_.I();
    if (oldKind) *oldKind = kind;
    i16(E::kWord90);
    i16(E::kWord92);
    if (auto v = r_.L(); v && e) e->set_entrySkipLines(*v);
    i16(E::kWord94);
    r_.EndLine();
    ReadGroup(x);
    ReadGroup(y);
    i16(E::kStepLines);
    i16(E::kWord102);
    i16(E::kWord104);
    r_.EndLine();
    i16(E::kWord149);
    for (int off : {E::kReal151, E::kReal159}) {
      if (auto v = r_.R(); v && e) e->SetReal(off, *v);
    }
    r_.EndLine();
    text(E::kXExpression, 255);
    r_.EndLine();
    text(E::kYExpression, 255);
    r_.EndLine();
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

    r_.I(b, settings::kBlock2Words);
    common96_ = r_.I();
    common98_ = r_.I();
    for (int j = 1; j < 8; ++j) r_.I(b, settings::kBlock2Words + 2 * j);
    r_.EndLine();

    for (int j = 0; j < 3; ++j) r_.I(axis0, A::kValues133 + 2 * j);
    r_.EndLine();

    for (int off : {17, 22, 27}) r_.T(b, off, 4);
    r_.T(axis0, 49, 4);
    r_.T(b, 32, 4);
    r_.EndLine();
    if (r_.failed()) return;
    for (int k = 1; k < 4; ++k) host_.axes.record(k).SetText(49, 4, axis0.Text(49, 4));

    for (int j = 0; j < 5; ++j) r_.I(axis0, A::kValues103 + 2 * j);
    r_.EndLine();
    for (int j = 0; j < 5; ++j) {
      if (auto v = r_.I()) axis0.SetI16(A::kValues113 + 2 * j, StepsToSize(*v));
    }
    r_.EndLine();
    for (int j = 0; j < 5; ++j) r_.I(axis0, A::kValues123 + 2 * j);
    r_.EndLine();

    // Eight 20-character fields each; the first is dropped, and the last
    // two of each line change places.
    for (const auto& offsets : {std::array<int, 7>{37, 58, 79, 100, 121, 163, 142},
                                std::array<int, 7>{184, 205, 226, 247, 268, 310, 289}}) {
      r_.T(20);
      for (int off : offsets) r_.T(b, off, 20);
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

  void Table8() {
    r_.I(host_.table8, 0);
    r_.EndLine();
    for (int k = 1; k <= 20; ++k) {
      const MemoryView rec = host_.Table8Record(k);
      r_.I(rec, 0);
      r_.L(rec, 2);
      r_.R(rec, 6);
      r_.R(rec, 14);
      r_.EndLine();
    }
  }

  // A 5.0 file keeps the values on a logarithmic axis as their decimal
  // logarithms.
  void Table9() {
    const bool logX = host_.axes.record(0).axisLog() == 1;
    const bool logY = host_.axes.record(1).axisLog() == 1;
    r_.I(host_.table9, 0);
    r_.EndLine();
    for (int k = 1; k <= 20; ++k) {
      const MemoryView rec = host_.Table9Record(k);
      r_.I(rec, 0);
      for (int off : {2, 18, 10, 26}) {
        auto v = r_.R();
        if (!v) continue;
        const bool isX = off == 2 || off == 18;
        rec.SetReal(off, (isX ? logX : logY) ? std::pow(10.0, *v) : *v);
      }
      r_.EndLine();
    }
  }

  void Table12() {
    for (int k : {0, 1, 2, 4, 3, 5}) {
      const MemoryView rec = host_.Table12Record(k);
      if (auto t = r_.T(255)) rec.SetText(4, 255, RewritePercent(*t));
      r_.EndLine();
      r_.I(rec, 0);
      r_.I(rec, 2);
      r_.EndLine();
    }
  }

  void Legends() {
    using L = addinrt::LegendStringView;
    for (int k = 1; k <= 20; ++k) {
      const L s = host_.legends.entry(k);
      if (auto t = r_.T(255)) s.set_stringText(RewritePercent(*t));
      r_.EndLine();
      for (int off : {L::kWord0, L::kWord2, L::kWord4}) r_.I(s, off);
      r_.EndLine();
    }
  }

  void Table14() {
    for (int k = 1; k <= 20; ++k) {
      const MemoryView rec = host_.Table14Record(k);
      for (int off : {0, 2, 4, 6, 12, 8}) r_.I(rec, off);
      if (auto v = r_.I()) rec.SetI16(10, StepsToSize(*v));
      r_.I(rec, 14);
      r_.Byte(rec, 16);
      r_.EndLine();
    }
  }

  void Table15() {
    for (int k = 1; k <= 20; ++k) {
      const MemoryView rec = host_.Table15Record(k);
      for (int j = 0; j < 10; ++j) {
        r_.I(rec, 2 * j);
        r_.I(rec, 20 + 2 * j);
        r_.EndLine();
      }
      r_.I(rec, 40);
      if (auto v = r_.I()) rec.SetI16(42, StepsToSize(*v));
      for (int j = 2; j < 7; ++j) r_.I(rec, 40 + 2 * j);
      r_.EndLine();
    }
  }

  void AxisBlock(int k) {
    const AxisRecordView a = host_.axes.record(k);
    for (int off : {69, 64, 59, 29, 44, 34, 74, 79, 84}) r_.T(a, off, 4);
    r_.EndLine();
    r_.I(a, 99);
    r_.I(a, 101);
    r_.I(a, 95);
    const auto t = r_.I();
    auto u = r_.I();
    r_.I(a, 93);
    r_.I(a, 97);
    r_.EndLine();
    if (r_.failed()) return;

    if (t && *t == 2) a.SetText(54, 4, "   0");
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

  void Table11() {
    for (int k = 0; k < 10; ++k) {
      const MemoryView rec = host_.Table11Record(k);
      r_.T(rec, 0, 79);
      r_.EndLine();
      for (int off : {80, 82, 84}) r_.I(rec, off);
      r_.EndLine();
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
  pc98::TextFile file(ctx.machine);
  file.Assign(path);
  file.Reset();
  const std::string header = file.ReadString(255);
  file.ReadLn();
  const bool known = IsVersion50Header(header);
  if (known) {
    ParamReader reader(file, ctx.machine.ioStatus());
    Version50Reader(ctx, reader).Run();
  }
  file.Close();
  ctx.frame.ReportIOError();
  return known;
}

}  // namespace prmconv
