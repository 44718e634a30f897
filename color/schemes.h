#ifndef COLOR_SCHEMES_H_
#define COLOR_SCHEMES_H_

#include "color/color_table_copy.h"

namespace color {

// The two complete tables COLOR carries.
const ColorTableCopy& DefaultScheme();
const ColorTableCopy& ReverseScheme();

// Recolours the table in two tones (white on black, white reversed); the
// words it does not name stay as they are.
void ApplyTwoTone(ColorTableCopy& table);

}  // namespace color

#endif  // COLOR_SCHEMES_H_
