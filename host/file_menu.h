#ifndef HOST_FILE_MENU_H_
#define HOST_FILE_MENU_H_

#include "host/menu_context.h"

namespace host {

// File: open a data file into the table, load a parameter file (PRMCONV),
// save one (.PRM or .DPM), export the graph as SVG, remove the chosen
// data file.
MenuEnd RunFileMenu(MenuContext& ctx, int& last);

}  // namespace host

#endif  // HOST_FILE_MENU_H_
