#include "host/data_file_edits.h"

#include <algorithm>
#include <vector>

#include "addinrt/data_file_table.h"
#include "addinrt/file_names.h"
#include "util/shift_jis.h"

namespace host {
namespace {

using addinrt::DataFileEntryView;
using addinrt::DataFileTableView;

constexpr int kLegendBytes = 29;

int Count(const DataFileTableView& t) { return std::clamp<int>(t.count(), 0, DataFileTableView::kMaxFiles); }

util::Status CheckEntry(const DataFileTableView& t, int entry) {
  const int n = Count(t);
  if (entry >= 1 && entry <= n) return {};
  if (n == 0) return util::Status::Error("entry " + std::to_string(entry) + ": the table holds no data file");
  return util::Status::Error("entry " + std::to_string(entry) + " is not in the table (1.." + std::to_string(n) + ")");
}

std::vector<uint8_t> Bytes(const DataFileEntryView& e) {
  std::vector<uint8_t> b(DataFileEntryView::kSize);
  for (int i = 0; i < DataFileEntryView::kSize; ++i) b[static_cast<size_t>(i)] = e.U8(i);
  return b;
}

void Put(const DataFileEntryView& e, const std::vector<uint8_t>& b) {
  for (int i = 0; i < DataFileEntryView::kSize; ++i) e.SetU8(i, b[static_cast<size_t>(i)]);
}

}  // namespace

std::string CutLegend(std::string legend) {
  // The runtime's lead bytes: a legend is what its line editor would keep.
  legend.resize(util::CutWhole(legend, kLegendBytes, util::LeadBytes::kLineEditor).size());
  return legend;
}

util::Result<int> AddDataFile(pc98::DosFiles& files, const state::HostSegment& segment, const NewDataFile& file) {
  const DataFileTableView table = segment.dataFileTable();
  const int n = Count(table);
  if (n >= DataFileTableView::kMaxFiles) {
    return util::Status::Error("the data-file table is full (20 files); remove one first");
  }
  for (const std::optional<int>& c : {file.xColumn, file.yColumn}) {
    if (c && (*c < 0 || *c > DataFileEntryView::kMaxColumn)) {
      return util::Status::Error("a column is 0..99, not " + std::to_string(*c));
    }
  }
  if (file.plotKind && (*file.plotKind < 0 || *file.plotKind >= DataFileEntryView::kPlotKinds)) {
    return util::Status::Error("a plot kind is 0..35, not " + std::to_string(*file.plotKind));
  }
  if (file.skipLines && *file.skipLines < 0) {
    return util::Status::Error("the lines to skip are 0 or more, not " + std::to_string(*file.skipLines));
  }
  const std::string path = files.FullPath(file.path);
  pc98::FindState found;
  pc98::FindEntry entry;
  if (file.path.empty() || files.FindFirst(path, pc98::kAttrReadOnly | pc98::kAttrArchive, found, entry) != 0 ||
      path.find_first_of("*?") != std::string::npos) {
    return util::Status::Error(path + ": no such file");
  }

  const DataFileEntryView e = table.entry(n + 1);
  Put(e, Bytes(table.entry(0)));
  e.set_path(path);
  if (file.xColumn) e.set_xColumn(static_cast<int16_t>(*file.xColumn));
  if (file.yColumn) e.set_yColumn(static_cast<int16_t>(*file.yColumn));
  if (file.plotKind) e.set_plotType(static_cast<int16_t>(*file.plotKind));
  if (file.skipLines) e.set_entrySkipLines(*file.skipLines);
  e.set_legend(CutLegend(file.legend ? *file.legend : addinrt::NameWithoutDirectory(path)));
  table.set_count(static_cast<int16_t>(n + 1));
  return n + 1;
}

util::Result<std::string> RemoveDataFile(const state::HostSegment& segment, int entry) {
  const DataFileTableView table = segment.dataFileTable();
  if (util::Status s = CheckEntry(table, entry); !s.ok()) return s;
  const std::string path = table.entry(entry).path();
  const int n = Count(table);
  for (int k = entry; k < n; ++k) Put(table.entry(k), Bytes(table.entry(k + 1)));
  Put(table.entry(n), std::vector<uint8_t>(DataFileEntryView::kSize, 0));
  table.set_count(static_cast<int16_t>(n - 1));
  return path;
}

util::Status MoveDataFile(const state::HostSegment& segment, int entry, int by) {
  const DataFileTableView table = segment.dataFileTable();
  if (util::Status s = CheckEntry(table, entry); !s.ok()) return s;
  if (util::Status s = CheckEntry(table, entry + by); !s.ok()) return util::Status::Error("nothing to move past");
  const std::vector<uint8_t> a = Bytes(table.entry(entry));
  Put(table.entry(entry), Bytes(table.entry(entry + by)));
  Put(table.entry(entry + by), a);
  return {};
}

}  // namespace host
