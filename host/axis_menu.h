#ifndef HOST_AXIS_MENU_H_
#define HOST_AXIS_MENU_H_

#include "host/menu_context.h"

namespace host {

// Axis: the four axis records (X bottom, Y left, U top, R right), each
// automatic or fixed with its low end, high end and tick step, and
// linear or logarithmic.
MenuEnd RunAxisMenu(MenuContext& ctx, int& last);

// A fixed axis has all three of its flags set; an automatic one none.
bool AxisFixed(const addinrt::AxisRecordView& axis);
void SetAxisFixed(const addinrt::AxisRecordView& axis, bool fixed);

}  // namespace host

#endif  // HOST_AXIS_MENU_H_
