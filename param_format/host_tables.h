#ifndef PARAM_FORMAT_HOST_TABLES_H_
#define PARAM_FORMAT_HOST_TABLES_H_

#include "addinrt/axis_table.h"
#include "addinrt/data_file_table.h"
#include "addinrt/fit_result.h"
#include "addinrt/host_area.h"
#include "addinrt/host_info.h"
#include "addinrt/legend_string_table.h"
#include "addinrt/memory_view.h"
#include "addinrt/settings_tables.h"
#include "pc98/memory.h"

namespace param_format {

namespace settings = addinrt::settings;

// Every host table a parameter file fills, as views at the host's offsets.
struct HostTables {
  addinrt::HostInfoView info;
  addinrt::MemoryView block2;
  addinrt::DataFileTableView dataFiles;
  addinrt::FitResultView fit;
  addinrt::AxisTableView axes;
  addinrt::MemoryView table8, table9, table10, table11, table12;
  addinrt::LegendStringTableView legends;
  addinrt::MemoryView table14, table15;

  static HostTables In(pc98::Memory& memory, const addinrt::HostArea& area);

  // Records of the tables known only by their layout.
  addinrt::MemoryView Table8Record(int k) const { return Record(table8, 2, settings::kTable8Record, k); }
  addinrt::MemoryView Table9Record(int k) const { return Record(table9, 2, settings::kTable9Record, k); }
  addinrt::MemoryView Table10Record(int k) const { return Record(table10, 2, settings::kTable8Record, k); }
  addinrt::MemoryView Table11Record(int k) const { return Record(table11, 0, settings::kTable11Record, k); }
  addinrt::MemoryView Table12Record(int k) const { return Record(table12, 0, settings::kTable12Record, k); }
  addinrt::MemoryView Table14Record(int k) const { return Record(table14, 0, settings::kTable14Record, k); }
  addinrt::MemoryView Table15Record(int k) const { return Record(table15, 0, settings::kTable15Record, k); }

 private:
  static addinrt::MemoryView Record(const addinrt::MemoryView& t, int first, int size, int k) {
    return addinrt::MemoryView(t.memory(), t.At(first + size * k));
  }
};

}  // namespace param_format

#endif  // PARAM_FORMAT_HOST_TABLES_H_
