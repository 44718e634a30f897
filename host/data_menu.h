#ifndef HOST_DATA_MENU_H_
#define HOST_DATA_MENU_H_

#include "host/menu_context.h"

namespace host {

// Data: the dialog of the chosen data file, as FFT's and CALC's are: its
// path, columns, expressions (checked by the expression parser), legend,
// plot kind, lines read and axes, and its place in the table.
MenuEnd RunDataDialog(MenuContext& ctx);

}  // namespace host

#endif  // HOST_DATA_MENU_H_
