#ifndef PC98_SCREEN_DUMP_H_
#define PC98_SCREEN_DUMP_H_

#include <cstdint>
#include <string>
#include <vector>

#include "pc98/memory.h"
#include "pc98/text_screen.h"

namespace pc98 {

// The UTF-8 look of one single-byte character cell: ASCII as it is, the
// arrows 1Ch..1Fh as → ← ↑ ↓, the other control codes as a blank, the
// PC-98 graphics 80h..9Fh and E0h..FFh as their look-alikes, half-width
// katakana A1h..DFh as U+FF61..U+FF9F. Never a control character.
std::string CellGlyph(uint8_t code);
// The UTF-8 of a double-width character given as its Shift-JIS pair (via
// CP932, and for the NEC rows 9-12 that CP932 lacks, 8540h-86EDh, their
// half-width characters and line pieces); "　" when unknown.
std::string WideGlyph(uint8_t lead, uint8_t trail);

// One line per text row: cells mapped as above, a double-width character
// once for its two cells, a lone half as a blank, secret cells blank,
// trailing blanks removed.
std::vector<std::string> DumpText(const Memory& memory, const ScreenGeometry& g);
// One line per row: the attribute bytes of its cells as two hex digits each.
std::vector<std::string> DumpAttributes(const Memory& memory, const ScreenGeometry& g);

}  // namespace pc98

#endif  // PC98_SCREEN_DUMP_H_
