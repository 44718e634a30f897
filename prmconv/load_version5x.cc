#include "prmconv/load_version5x.h"

#include <optional>
#include <string>

#include "addinrt/runtime.h"
#include "prmconv/data_file_records.h"
#include "prmconv/embedded_files.h"
#include "prmconv/header_line.h"
#include "prmconv/param_reader.h"

namespace prmconv {
namespace {

using addinrt::DataFileEntryView;
using addinrt::MemoryView;

class Version5xReader {
 public:
  Version5xReader(const LoadContext& ctx, ParamReader& r, int code)
      : ctx_(ctx), host_(ctx.host), r_(r), code_(code) {}

  void Run() {
    DataFiles();
    if (Minor(code_) == 1) {
      r_.SkipLines(8);  // 5.1 keeps no fit settings
    } else {
      FitSettings();
    }
    Block2();
    Table8Like(host_.table8, [&](int k) { return host_.Table8Record(k); });
    Table9();
    if (Minor(code_) == 3) Table8Like(host_.table10, [&](int k) { return host_.Table10Record(k); });
    Table12();
    Legends();
    Table14();
    Table15();
    Axes();
    Table11();
    if (IsDpm(code_) && !r_.failed()) {
      ExtractEmbeddedFiles(ctx_, r_.file(), Minor(code_) >= 2);
    }
  }

 private:
  void DataFiles() {
    const auto table = host_.dataFiles;
    const std::optional<int16_t> n = r_.I();
    r_.EndLine();
    if (!n) return;
    int kept = 0;
    for (int i = 0; i < *n && !r_.failed(); ++i) {
      // Past the table's 20 files a record is read only to stay in step.
      std::optional<DataFileEntryView> e;
      if (kept < addinrt::DataFileTableView::kMaxFiles) e = table.entry(kept + 1);
      ReadRecord(e ? &*e : nullptr);
      if (!e || r_.failed()) continue;
      MarkEntryRead(*e);
      if (IsDpm(code_)) {
        e->set_path(CutPath(host_.info.workDirectory() + addinrt::NameWithoutDirectory(e->path())));
      }
      if (IsDpm(code_) || ctx_.frame.CheckFileExists(e->path(), true)) {
        KeepEntry(ctx_.machine, *e);
        ++kept;
      }
    }
    table.set_count(static_cast<int16_t>(kept));
  }

  void ReadRecord(const DataFileEntryView* e) {
    using E = DataFileEntryView;
    auto i16 = [&](int off) { if (auto v = r_.I(); v && e) e->SetI16(off, *v); };
    auto i32 = [&](int off) { if (auto v = r_.L(); v && e) e->SetI32(off, *v); };
    auto real = [&](int off) { if (auto v = r_.R(); v && e) e->SetReal(off, *v); };
    auto text = [&](int off, int w) { if (auto v = r_.T(w); v && e) e->SetText(off, w, *v); };

    text(E::kPath, 79);
    r_.EndLine();
    for (int off : {E::kXColumn, E::kYColumn, E::kXAxis, E::kYAxis, E::kPlotType, E::kWord90,
                    E::kWord92, E::kWord94, E::kWord96, E::kWord98}) {
      i16(off);
    }
    r_.EndLine();
    i32(E::kSkipLines);
    i16(E::kStepLines);
    i32(E::kFinalLine);
    i16(E::kWord102);
    i16(E::kWord104);
    r_.EndLine();
    i16(E::kWord149);
    real(E::kReal151);
    real(E::kReal159);
    r_.EndLine();
    text(E::kXExpression, 255);
    r_.EndLine();
    text(E::kYExpression, 255);
    r_.EndLine();
  }

  void FitSettings() {
    using F = addinrt::FitResultView;
    const auto fit = host_.fit;
    r_.R(fit, F::kFitReal152);
    r_.EndLine();
    r_.T(fit, F::kFitText160, 4);
    r_.EndLine();
    for (int k = 0; k < 7; ++k) {
      r_.R(fit, F::kFitParameters + 8 * k);
      r_.EndLine();
    }
    for (int k = 0; k < F::kFunctionCount; ++k) {
      r_.T(fit, F::kFitFunctions + 256 * k, 255);
      r_.EndLine();
    }
  }

  void Block2() {
    const auto b = host_.block2;
    for (int j = 0; j < 8; ++j) r_.I(b, settings::kBlock2Words + 2 * j);
    r_.EndLine();
    for (int j = 0; j < 4; ++j) r_.T(b, settings::kBlock2Texts4 + 5 * j, 4);
    r_.EndLine();
    for (int j = 0; j < 7; ++j) r_.T(b, settings::kBlock2TextsA + 21 * j, 20);
    r_.EndLine();
    for (int j = 0; j < 7; ++j) r_.T(b, settings::kBlock2TextsB + 21 * j, 20);
    r_.EndLine();
    r_.T(b, settings::kBlock2Text331, 255);
    r_.EndLine();
    if (Minor(code_) >= 2) {
      r_.T(b, settings::kBlock2Text587, 255);
      r_.EndLine();
    }
  }

  template <class RecordOf>
  void Table8Like(const MemoryView& table, RecordOf record) {
    r_.I(table, 0);
    r_.EndLine();
    for (int k = 1; k <= 20; ++k) {
      const MemoryView rec = record(k);
      r_.I(rec, 0);
      r_.L(rec, 2);
      r_.R(rec, 6);
      r_.R(rec, 14);
      r_.EndLine();
    }
  }

  void Table9() {
    r_.I(host_.table9, 0);
    r_.EndLine();
    for (int k = 1; k <= 20; ++k) {
      const MemoryView rec = host_.Table9Record(k);
      r_.I(rec, 0);
      for (int off : {2, 18, 10, 26}) r_.R(rec, off);
      r_.EndLine();
    }
  }

  void Table12() {
    for (int k = 0; k < 6; ++k) {
      const MemoryView rec = host_.Table12Record(k);
      r_.T(rec, 4, 255);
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
      r_.T(s, L::kText, 255);
      r_.EndLine();
      for (int off : {L::kWord0, L::kWord2, L::kWord4}) r_.I(s, off);
      r_.EndLine();
    }
  }

  void Table14() {
    for (int k = 1; k <= 20; ++k) {
      const MemoryView rec = host_.Table14Record(k);
      for (int off : {0, 2, 4, 6, 12, 8, 10, 14}) r_.I(rec, off);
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
      for (int j = 0; j < 7; ++j) r_.I(rec, 40 + 2 * j);
      r_.EndLine();
    }
  }

  void Axes() {
    using A = addinrt::AxisRecordView;
    for (int k = 0; k < addinrt::AxisTableView::kRecords; ++k) {
      const A a = host_.axes.record(k);
      r_.R(a, A::kReal0);
      r_.R(a, A::kReal8);
      r_.R(a, A::kReal16);
      r_.Byte(a, A::kByte24);
      r_.Byte(a, A::kByte25);
      r_.Byte(a, A::kByte26);
      r_.EndLine();
      r_.I(a, A::kLog);
      r_.EndLine();
      for (int j = 0; j < 12; ++j) r_.T(a, A::kTexts + 5 * j, 4);
      r_.EndLine();
      for (int j = 0; j < 7; ++j) r_.I(a, A::kValues89 + 2 * j);
      r_.EndLine();
      for (int first : {A::kValues103, A::kValues113, A::kValues123}) {
        for (int j = 0; j < 5; ++j) r_.I(a, first + 2 * j);
        r_.EndLine();
      }
      for (int j = 0; j < 3; ++j) r_.I(a, A::kValues133 + 2 * j);
      r_.EndLine();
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
  int code_;
};

}  // namespace

bool LoadVersion5x(const LoadContext& ctx, std::string_view path) {
  pc98::TextFile file(ctx.machine);
  file.Assign(path);
  file.Reset();
  const std::string header = file.ReadString(255);
  file.ReadLn();
  const auto& info = ctx.host.info;
  const int code = MatchVersion5x(header, info.signature(), info.prmTag(), info.dpmTag());
  if (code != kUnknownVersion) {
    ParamReader reader(file, ctx.machine.ioStatus());
    Version5xReader(ctx, reader, code).Run();
  }
  file.Close();
  ctx.frame.ReportIOError();
  return code != kUnknownVersion;
}

}  // namespace prmconv
