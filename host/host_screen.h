#ifndef HOST_HOST_SCREEN_H_
#define HOST_HOST_SCREEN_H_

#include <string>
#include <string_view>
#include <vector>

#include "addinrt/data_file_table.h"
#include "pc98/console.h"
#include "state/host_segment.h"

namespace host {

// The items of the host's menu bar, each with its own first letter.
inline constexpr std::string_view kBarItemNames[] = {"File", "Data", "Plot", "Curve", "Axis", "Legend", "Run", "Quit"};

// At most `width` bytes of a Shift-JIS text, never half a double-byte
// character, control bytes shown as blanks, padded with blanks to `width`.
std::string FitText(std::string_view sjis, int width);

// The rows of the data-file window, one per plotted file (at most 20):
// number, path, columns and legend, each `width` bytes.
std::vector<std::string> DataFileLines(const addinrt::DataFileTableView& table, int width);

// The host's own screen in its colours: the menu bar, the data-file window
// and a status row with the work directory.
void DrawHostScreen(pc98::Console& console, const state::HostSegment& segment);

}  // namespace host

#endif  // HOST_HOST_SCREEN_H_
