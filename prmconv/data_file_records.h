#ifndef PRMCONV_DATA_FILE_RECORDS_H_
#define PRMCONV_DATA_FILE_RECORDS_H_

#include <string>
#include <string_view>

#include "addinrt/data_file_table.h"
#include "prmconv/load_context.h"

namespace prmconv {

// Marks an entry as freshly read: its cached state is dropped.
void MarkEntryRead(const addinrt::DataFileEntryView& e);

// A data file that is kept: its full path, no legend yet.
void KeepEntry(pc98::Machine& machine, const addinrt::DataFileEntryView& e);

// The path cut to the 79 characters of a path field.
std::string CutPath(std::string s);

}  // namespace prmconv

#endif  // PRMCONV_DATA_FILE_RECORDS_H_
