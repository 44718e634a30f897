#ifndef FITLEGEND_LEGEND_PLACEMENT_H_
#define FITLEGEND_LEGEND_PLACEMENT_H_

#include <string>

#include "addinrt/legend_string_table.h"

namespace fitlegend {

// The first user entry (1..20) whose text is empty; 0 when all are taken.
int FirstFreeLegendEntry(const addinrt::LegendStringTableView& table);

// Entry k becomes a copy of the template entry 0 with the equation as its
// text. Answers the message for the user (Shift-JIS).
std::string PlaceInLegendTable(const addinrt::LegendStringTableView& table, const std::string& equation);

}  // namespace fitlegend

#endif  // FITLEGEND_LEGEND_PLACEMENT_H_
