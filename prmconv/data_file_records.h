#ifndef PRMCONV_DATA_FILE_RECORDS_H_
#define PRMCONV_DATA_FILE_RECORDS_H_

#include <functional>
#include <string>
#include <string_view>

#include "addinrt/data_file_table.h"
#include "prmconv/load_context.h"
#include "prmconv/param_reader.h"

namespace prmconv {

// Marks an entry as freshly read: its cached state is dropped.
void MarkEntryRead(const addinrt::DataFileEntryView& e);

// A data file that is kept: its full path, no legend yet.
void KeepEntry(pc98::Machine& machine, const addinrt::DataFileEntryView& e);

// The path cut to the 79 characters of a path field.
std::string CutPath(std::string s);

// The items of one data-file record into an entry, or, for a record read
// only to stay in step, into nothing.
class EntryItems {
 public:
  EntryItems(ParamReader& r, const addinrt::DataFileEntryView* e) : r_(r), e_(e) {}

  void I(int off);
  void L(int off);
  void R(int off);
  void T(int off, int w);

  // The first line: the path.
  void PathLine();
  // The last three lines: word 149 and two reals, the X expression, the Y
  // expression.
  void ClosingLines();

 private:
  ParamReader& r_;
  const addinrt::DataFileEntryView* e_;
};

using ReadRecordFn = std::function<void(const addinrt::DataFileEntryView* e)>;
using FinishEntryFn = std::function<bool(const addinrt::DataFileEntryView& e, int index)>;

// Reads `n` data-file records into the table from entry 1 on and sets its
// count to the files kept. Past the table's 20 files a record is read only
// to stay in step. `read` reads one record (into nothing for a null entry);
// `finish` completes an entry read whole and says whether its file stays at
// `index`, where KeepEntry then finishes it. Stops at a read error and at
// the end of the file. Returns the count kept.
int ReadDataFileRecords(const LoadContext& ctx, ParamReader& r, int n, const ReadRecordFn& read,
                        const FinishEntryFn& finish);

}  // namespace prmconv

#endif  // PRMCONV_DATA_FILE_RECORDS_H_
