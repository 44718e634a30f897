#ifndef PARAM_FORMAT_LINE_ORDERS_H_
#define PARAM_FORMAT_LINE_ORDERS_H_

#include <array>

#include "addinrt/settings_tables.h"

namespace param_format {

// The orders in which a line of the file keeps a record's values where
// they differ from the record's own: a HostTable9 record's reals and a
// HostTable14 record's words. PRMCONV reads them so and the host writes
// them so.
inline constexpr std::array<int, 4> kTable9RealOrder = {
    addinrt::settings::table9::kReal2, addinrt::settings::table9::kReal18, addinrt::settings::table9::kReal10,
    addinrt::settings::table9::kReal26};
inline constexpr std::array<int, 8> kTable14WordOrder = {0, 1, 2, 3, 6, 4, 5, 7};
// The HostTable14 word that holds a size.
inline constexpr int kTable14SizeWord = 5;

}  // namespace param_format

#endif  // PARAM_FORMAT_LINE_ORDERS_H_
