#ifndef HOST_INTERACTIVE_SCREEN_H_
#define HOST_INTERACTIVE_SCREEN_H_

#include <string>
#include <string_view>
#include <vector>

#include "addinrt/data_file_table.h"
#include "addinrt/screen_area.h"
#include "state/host_segment.h"
#include "pc98/console.h"

namespace host {

// The host's screen when a person sits at it: the scripted host screen
// with a live menu bar, hints in English and Japanese, the data-file
// window with a selection and the chosen file's details, a status line,
// and the "Add-in" pull-down.

enum class Focus { kFiles, kMenuBar, kPullDown };

// The menu bar: eight items in slots of equal width, so that a list of
// eight columns over the bar (what a mouse handler is told) hits them.
enum BarItem { kBarFile = 0, kBarData, kBarPlot, kBarFit, kBarAxis, kBarLegend, kBarAddIn, kBarQuit };
constexpr int kBarItems = 8;
constexpr int kBarColumn = 10, kBarSlot = 7;
std::string_view BarItemName(int item);
addinrt::ScreenArea MenuBarArea();

// One row of a pull-down ("Add-in" or "Fit").
struct AddInChoice {
  std::string name;   // as registered, or the fit model's name
  std::string label;  // Shift-JIS, the whole row
};
// The seven add-ins in their usual order, those that are there.
std::vector<AddInChoice> AddInChoices(const std::vector<std::string>& registered);
// The models of the "Fit" pull-down: poly1 .. poly5, power, exp, log.
std::vector<AddInChoice> FitModelChoices();

struct InteractiveView {
  Focus focus = Focus::kFiles;
  int barItem = kBarAddIn;
  int pullItem = 0;
  int pullMenu = kBarAddIn;  // the bar item whose pull-down is open: Add-in or Fit
  int selectedFile = 0;  // from 0
  int fileTop = 0;       // the first file shown
  std::string status;    // Shift-JIS
};

// The inner area of the data-file window, and of the pull-down.
addinrt::ScreenArea FileListArea(const pc98::ScreenGeometry& geometry);
// The pull-down hangs below its bar item (`barItem`).
addinrt::ScreenArea PullDownArea(const std::vector<AddInChoice>& choices, int columns,
                                 int barItem = kBarAddIn);

// The hint row for a focus (Shift-JIS with the PC-98 arrow codes).
std::string HintText(Focus focus, int pullMenu = kBarAddIn);
// The second line about a data file: plot kind and both expressions.
std::string DataFileDetails(const addinrt::DataFileEntryView& entry, int width);

// Keeps the selection inside the table and in view.
void ClampSelection(InteractiveView& view, int fileCount, int visibleRows);

void DrawInteractiveScreen(pc98::Console& console, const state::HostSegment& segment,
                           const InteractiveView& view, const std::vector<AddInChoice>& choices);

}  // namespace host

#endif  // HOST_INTERACTIVE_SCREEN_H_
