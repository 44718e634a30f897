#include "param_format/host_tables.h"

namespace param_format {

HostTables HostTables::In(pc98::Memory& m, const addinrt::HostArea& a) {
  using P = addinrt::HostPointer;
  return HostTables{
      addinrt::HostInfoView(m, a[P::kHostInfo]),
      addinrt::MemoryView(m, a[P::kHostBlock2]),
      addinrt::DataFileTableView(m, a[P::kDataFileTable]),
      addinrt::FitResultView(m, a[P::kFitResult]),
      addinrt::AxisTableView(m, a[P::kAxisTable]),
      addinrt::MemoryView(m, a[P::kHostTable8]),
      addinrt::MemoryView(m, a[P::kHostTable9]),
      addinrt::MemoryView(m, a[P::kHostTable10]),
      addinrt::MemoryView(m, a[P::kHostTable11]),
      addinrt::MemoryView(m, a[P::kHostTable12]),
      addinrt::LegendStringTableView(m, a[P::kLegendStringTable]),
      addinrt::MemoryView(m, a[P::kHostTable14]),
      addinrt::MemoryView(m, a[P::kHostTable15]),
  };
}

}  // namespace param_format
