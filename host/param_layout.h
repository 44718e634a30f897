#ifndef HOST_PARAM_LAYOUT_H_
#define HOST_PARAM_LAYOUT_H_

#include <string>
#include <string_view>
#include <vector>

#include "addinrt/memory_view.h"
#include "param_format/host_tables.h"
#include "util/no_coverage.h"
#include "util/status.h"

namespace host {

// The lines of a version 5.3 parameter file as the host writes them: each
// line a list of items, each item a field of a host table. The reader
// (PRMCONV) takes the same lines; the round-trip tests hold the two
// together.

enum class ItemKind { kWord, kByte, kLong, kReal, kText };

enum class TableId {
  kDataEntry,
  kFitResult,
  kBlock2,
  kTable8,
  kTable9,
  kTable10,
  kTable11,
  kTable12,
  kLegendStrings,
  kTable14,
  kTable15,
  kAxes,
};

struct LayoutItem {
  ItemKind kind;
  TableId table;
  int record;     // -1: the table itself (its count word)
  int offset;     // in the record
  int width = 0;  // texts: the field's width
};
using LayoutLine = std::vector<LayoutItem>;

// Every line after the header and the count, in file order: six for each
// of `dataFiles` data-file records (entries 1, 2, ...), then the settings
// up to the last HostTable11 record.
const std::vector<LayoutLine>& FileLines(int dataFiles);

// The record an item lies in.
addinrt::MemoryView ItemRecord(const param_format::HostTables& h, TableId table, int record);
// "axisTable[2]+16", for messages.
std::string ItemName(const LayoutItem& item);

// Whether every field a 5.3 file carries came back from `saved` into
// `loaded` as the writer and the reader promise: numbers bit for bit,
// texts byte for byte (one with more text after it on its line padded to
// its width, a DPM's data-file paths moved into `workDirectory`). The
// first difference is named.
KX_NO_COVERAGE util::Status SameCarriedFields(const param_format::HostTables& saved,
                                              const param_format::HostTables& loaded, bool dpm,
                                              std::string_view workDirectory);

}  // namespace host

#endif  // HOST_PARAM_LAYOUT_H_
