#ifndef HOST_AXIS_MENU_H_
#define HOST_AXIS_MENU_H_

#include <string>

#include "host/menu_context.h"

namespace host {

// A fixed axis's range in the Axis list: "low .. high" with as many digits
// as it takes to tell the two apart.
std::string AxisRangeText(double low, double high);

// Axis: the four axis records (X bottom, Y left, U top, R right), each
// automatic or fixed with its low end, high end and tick step, and
// linear or logarithmic.
MenuEnd RunAxisMenu(MenuContext& ctx, int& last);

// A fixed axis has all three of its flags set; an automatic one none.
bool AxisFixed(const addinrt::AxisRecordView& axis);
void SetAxisFixed(const addinrt::AxisRecordView& axis, bool fixed);

}  // namespace host

#endif  // HOST_AXIS_MENU_H_
