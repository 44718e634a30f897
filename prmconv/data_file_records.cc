#include "prmconv/data_file_records.h"

#include <optional>

#include "pc98/dos_path.h"

namespace prmconv {

void MarkEntryRead(const addinrt::DataFileEntryView& e) {
  using E = addinrt::DataFileEntryView;
  e.SetU8(E::kByte148, 0);
  e.SetI32(E::kLong106, -2);  // FE FF FF FF
}

void KeepEntry(pc98::Machine& machine, const addinrt::DataFileEntryView& e) {
  e.set_path(CutPath(machine.files().FullPath(e.path())));
  e.set_legend("");
}

std::string CutPath(std::string s) {
  if (s.size() > pc98::kMaxPath) s.resize(pc98::kMaxPath);
  return s;
}

void EntryItems::I(int off) {
  if (auto v = r_.I(); v && e_) e_->SetI16(off, *v);
}

void EntryItems::L(int off) {
  if (auto v = r_.L(); v && e_) e_->SetI32(off, *v);
}

void EntryItems::R(int off) {
  if (auto v = r_.R(); v && e_) e_->SetReal(off, *v);
}

void EntryItems::T(int off, int w) {
  if (auto v = r_.T(static_cast<size_t>(w)); v && e_) e_->SetText(off, w, *v);
}

void EntryItems::PathLine() {
  T(addinrt::DataFileEntryView::kPath, 79);
  r_.EndLine();
}

void EntryItems::ClosingLines() {
  using E = addinrt::DataFileEntryView;
  I(E::kWord149);
  R(E::kReal151);
  R(E::kReal159);
  r_.EndLine();
  T(E::kXExpression, 255);
  r_.EndLine();
  T(E::kYExpression, 255);
  r_.EndLine();
}

int ReadDataFileRecords(const LoadContext& ctx, ParamReader& r, int n, const ReadRecordFn& read,
                        const FinishEntryFn& finish) {
  const auto table = ctx.host.dataFiles;
  int kept = 0;
  // A count larger than the records the file holds ends with the file:
  // past its end there is no record to read, and none to report missing.
  for (int i = 0; i < n && !r.failed() && !r.file().Eof(); ++i) {
    std::optional<addinrt::DataFileEntryView> e;
    if (kept < addinrt::DataFileTableView::kMaxFiles) e = table.entry(kept + 1);
    read(e ? &*e : nullptr);
    if (!e || r.failed()) continue;
    if (finish(*e, kept + 1)) {
      KeepEntry(ctx.machine, *e);
      ++kept;
    }
  }
  table.set_count(static_cast<int16_t>(kept));
  return kept;
}

}  // namespace prmconv
