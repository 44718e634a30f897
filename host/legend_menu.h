#ifndef HOST_LEGEND_MENU_H_
#define HOST_LEGEND_MENU_H_

#include "host/menu_context.h"

namespace host {

// Legend: the legend strings 1..20, each to edit or clear.
MenuEnd RunLegendMenu(MenuContext& ctx, int& last);

}  // namespace host

#endif  // HOST_LEGEND_MENU_H_
