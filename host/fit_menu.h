#ifndef HOST_FIT_MENU_H_
#define HOST_FIT_MENU_H_

#include "host/menu_context.h"

namespace host {

// Curve: a least-squares fit of the chosen data file into FitResult.
MenuEnd RunFitMenu(MenuContext& ctx, int& last);

}  // namespace host

#endif  // HOST_FIT_MENU_H_
