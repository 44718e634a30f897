#ifndef HOST_INTERACTIVE_SCREEN_H_
#define HOST_INTERACTIVE_SCREEN_H_

#include <string>
#include <string_view>

#include "addinrt/data_file_table.h"
#include "addinrt/screen_area.h"
#include "pc98/console.h"
#include "state/host_segment.h"

namespace host {

// The host's screen when a person sits at it: the scripted host screen
// with a live menu bar, hints in English and Japanese, the data-file
// window with a selection and the chosen file's details, and a status
// line. The menus under the bar are the runtime's windows over it.

// kDialog and kQuestion are a settings dialog and a Y/N box over the
// screen: their keys are their own, the bar's arrows do nothing there.
enum class Focus { kFiles, kMenuBar, kPullDown, kDialog, kQuestion, kTyping, kAddIn };

// The menu bar: eight items in slots of equal width, so that a list of
// eight columns over the bar (what a mouse handler is told) hits them.
// Each item's first letter is its own.
enum BarItem { kBarFile = 0, kBarData, kBarPlot, kBarFit, kBarAxis, kBarLegend, kBarAddIn, kBarQuit };
constexpr int kBarItems = 8;
constexpr int kBarColumn = 10, kBarSlot = 7;
std::string_view BarItemName(int item);
// The bar item of a first letter (either case), or -1.
int BarItemOfLetter(uint8_t ch);
addinrt::ScreenArea MenuBarArea();
// English for the help line: what a bar item does.
std::string BarItemHelp(int item);

struct InteractiveView {
  Focus focus = Focus::kFiles;
  int barItem = kBarFile;
  int selectedFile = 0;       // from 0
  int fileTop = 0;            // the first file shown
  std::string status;         // Shift-JIS
  bool statusPosted = false;  // set by the last key: the person should see it
};

// The inner area of the data-file window.
addinrt::ScreenArea FileListArea(const pc98::ScreenGeometry& geometry);

// The hint row for a focus (Shift-JIS with the PC-98 arrow codes).
std::string HintText(Focus focus);
// Draws it as row 2 of the screen.
void DrawHintRow(pc98::Console& console, const state::HostSegment& segment, Focus focus);
// The second line about a data file: plot kind and both expressions.
std::string DataFileDetails(const addinrt::DataFileEntryView& entry, int width);

// The status line whole (Shift-JIS): the view's status, then the work
// directory. The screen's last row shows it as far as 79 columns hold it.
std::string StatusLineText(const InteractiveView& view, const state::HostSegment& segment);

// Keeps the selection inside the table and in view.
void ClampSelection(InteractiveView& view, int fileCount, int visibleRows);

// Draws it all and leaves the text cursor (hidden) where the person
// works: on the bar's item while the bar has the focus, else (or when the
// last key posted a message) on the status line, so that a terminal a row
// short keeps that row in sight.
void DrawInteractiveScreen(pc98::Console& console, const state::HostSegment& segment, const InteractiveView& view);

}  // namespace host

#endif  // HOST_INTERACTIVE_SCREEN_H_
