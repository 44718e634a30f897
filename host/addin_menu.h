#ifndef HOST_ADDIN_MENU_H_
#define HOST_ADDIN_MENU_H_

#include <string>
#include <vector>

#include "host/menu_context.h"

namespace host {

// Run: the add-ins there are, in their usual order; the one chosen runs.
// CALC's exit codes 255 and 254 ask for the graph at once.
MenuEnd RunAddInMenu(MenuContext& ctx, int& last, const std::vector<std::string>& registered);

// What the host does after an add-in: the status line, and whether CALC
// asked for the graph.
void AfterAddIn(MenuContext& ctx, const std::string& name, const AddInEnd& end);

}  // namespace host

#endif  // HOST_ADDIN_MENU_H_
