#ifndef ADDINRT_SCI_TEXT_H_
#define ADDINRT_SCI_TEXT_H_

#include <string>

namespace addinrt {

// The width of numbers in dialogs, number fields and built expressions.
constexpr int kDialogSciWidth = 15;

// The scientific text of x in w columns (w < 10 acts as 10): sign column,
// w - 8 significant digits (at most 18) rounded half away from zero,
// "E", exponent sign, four exponent digits.
std::string SciText(double x, int w);

}  // namespace addinrt

#endif  // ADDINRT_SCI_TEXT_H_
