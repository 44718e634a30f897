#ifndef CALC_HOST_UPDATE_H_
#define CALC_HOST_UPDATE_H_

#include <string_view>

#include "addinrt/axis_table.h"
#include "addinrt/data_file_table.h"
#include "calc/calc_settings.h"

namespace calc {

// Registers the output file in the host's data-file table: the last entry
// with the same path is updated, otherwise a copy of the template is
// appended. Answers the entry index, or 0 when the table is full.
int RegisterCalcFile(const addinrt::DataFileTableView& table, std::string_view path, const CalcSettings& s);

// Resets the scale of all four axes.
void ClearAxisScales(const addinrt::AxisTableView& axes);

}  // namespace calc

#endif  // CALC_HOST_UPDATE_H_
