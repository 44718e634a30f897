#ifndef COLOR_CUSTOMISER_H_
#define COLOR_CUSTOMISER_H_

#include "addinrt/runtime.h"
#include "color/color_table_copy.h"

namespace color {

// The dialog over the working copy: the main menu with the element editor
// and the stored schemes. Answers true for "End" (the copy goes to the
// host), false for "Abort". COLOR's own windows always take the colours of
// the stored default scheme; only the preview shows the working copy.
bool Customise(addinrt::Runtime& rt, ColorTableCopy& working);

}  // namespace color

#endif  // COLOR_CUSTOMISER_H_
