#include "prmconv/load_version5x.h"

#include <optional>
#include <string>

#include "addinrt/runtime.h"
#include "param_format/header_line.h"
#include "prmconv/common_sections.h"
#include "prmconv/data_file_records.h"
#include "prmconv/embedded_files.h"
#include "prmconv/param_file.h"
#include "prmconv/param_reader.h"

namespace prmconv {
namespace {

using addinrt::DataFileEntryView;
using param_format::IsDpm;
using param_format::kUnknownVersion;
using param_format::MatchVersion5x;
using param_format::Minor;

class Version5xReader {
 public:
  Version5xReader(const LoadContext& ctx, ParamReader& r, int code) : ctx_(ctx), host_(ctx.host), r_(r), code_(code) {}

  void Run() {
    DataFiles();
    if (Minor(code_) == 1) {
      // 5.1 keeps no fit settings: a number, read as numbers are, then
      // seven lines of anything.
      r_.I();
      r_.EndLine();
      r_.SkipLines(7);
    } else {
      FitSettings();
    }
    Block2();
    ReadTable8(r_, host_);
    ReadTable9(r_, host_);
    if (Minor(code_) == 3) ReadTable10(r_, host_);
    ReadTable12(r_, host_);
    ReadLegendStrings(r_, host_);
    ReadTable14(r_, host_);
    ReadTable15(r_, host_);
    Axes();
    ReadTable11(r_, host_);
    if (IsDpm(code_) && !r_.failed()) {
      ExtractEmbeddedFiles(ctx_, r_.file(), Minor(code_) >= 2);
    }
  }

 private:
  void DataFiles() {
    const std::optional<int16_t> n = r_.I();
    r_.EndLine();
    if (!n) return;
    const auto read = [&](const DataFileEntryView* e) { ReadRecord(e); };
    const auto finish = [&](const DataFileEntryView& e, int) {
      MarkEntryRead(e);
      if (IsDpm(code_)) {
        e.set_path(CutPath(host_.info.workDirectory() + addinrt::NameWithoutDirectory(e.path())));
      }
      return IsDpm(code_) || ctx_.frame.CheckFileExists(e.path(), true);
    };
    ReadDataFileRecords(ctx_, r_, *n, read, finish);
  }

  void ReadRecord(const DataFileEntryView* e) {
    using E = DataFileEntryView;
    EntryItems items(r_, e);
    items.PathLine();
    for (int off : {E::kXColumn, E::kYColumn, E::kXAxis, E::kYAxis, E::kPlotType, E::kWord90, E::kWord92, E::kWord94,
                    E::kWord96, E::kWord98}) {
      items.I(off);
    }
    r_.EndLine();
    items.L(E::kSkipLines);
    items.I(E::kStepLines);
    items.L(E::kFinalLine);
    items.I(E::kWord102);
    items.I(E::kWord104);
    r_.EndLine();
    items.ClosingLines();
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
    ReadWordLine(r_, b, settings::kBlock2Words, 8);
    for (int j = 0; j < 4; ++j) r_.T(b, settings::Block2Text4(j), 4);
    r_.EndLine();
    for (int j = 0; j < 7; ++j) r_.T(b, settings::Block2TextA(j), 20);
    r_.EndLine();
    for (int j = 0; j < 7; ++j) r_.T(b, settings::Block2TextB(j), 20);
    r_.EndLine();
    r_.T(b, settings::kBlock2Text331, 255);
    r_.EndLine();
    if (Minor(code_) >= 2) {
      r_.T(b, settings::kBlock2Text587, 255);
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
      for (int j = 0; j < 12; ++j) r_.T(a, A::TextOffset(j), 4);
      r_.EndLine();
      ReadWordLine(r_, a, A::kValues89, 7);
      for (int first : {A::kValues103, A::kValues113, A::kValues123}) ReadWordLine(r_, a, first, 5);
      ReadWordLine(r_, a, A::kValues133, 3);
    }
  }

  const LoadContext& ctx_;
  const HostTables& host_;
  ParamReader& r_;
  int code_;
};

}  // namespace

bool LoadVersion5x(const LoadContext& ctx, std::string_view path) {
  return ReadParamFile(ctx, path, [&](const std::string& header, ParamReader& r) {
    const auto& info = ctx.host.info;
    const int code = MatchVersion5x(header, info.signature(), info.prmTag(), info.dpmTag());
    if (code == kUnknownVersion) return false;
    Version5xReader(ctx, r, code).Run();
    return true;
  });
}

}  // namespace prmconv
