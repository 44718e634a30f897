#include "prmconv/data_file_records.h"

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

}  // namespace prmconv
