#include "host/help_lines.h"

#include <array>

#include "addinrt/host_link.h"
#include "addinrt/service_args.h"

namespace host {
namespace {

constexpr const char* kListKeys = "Up/Down choose, Enter takes the item, Esc goes back";
constexpr const char* kEditorKeys =
    "Type the text: Enter takes it, Esc leaves it as it was; Left/Right, BS and DEL edit";
constexpr const char* kPromptKeys = "Answer the box: Y or N (Esc: no); after a message any key goes on";

struct AddInMenu {
  const char* addIn;
  int count;
  std::vector<const char*> items;
};

const std::vector<AddInMenu>& Menus() {
  static const std::vector<AddInMenu> kMenus = {
      {"FFT", 11,
       {"Input file: the column data file to transform (a mask such as *.DAT opens the file selector)",
        "Output file: where the spectrum is written ($FFT$.DAT in the work directory)",
        "Real part: the column of the real part (0: the line number, 1-99: a column)",
        "Imaginary part: the column of the imaginary part (0: the line number, 1-99: a column)",
        "Data range: x2 - x1 of the sampled [x1, x2), for the frequency axis (empty: not given)",
        "Skip lines: how many lines at the start are passed over",
        "Step lines: every how many lines one is read",
        "Final line: the last line read (-1: to the end of the file)",
        "Input data: complex (real and imaginary columns) or real (the real column only)",
        "Execute: read up to 1024 points, transform, write the output and plot real, imaginary, absolute",
        "Quit: end FFT without doing anything"}},
      {"CALC", 15,
       {"File name: the output file of the function's X grid ($CALC$.DAT); an old one brings its settings",
        "Expression: Y as a function of X, in the host's notation (SIN(X)*2)",
        "Start: the first X", "End: the last X", "Range: End - Start (changing it moves End)",
        "Divisions: how many steps between Start and End",
        "Include start: whether the first X is written", "Include end: whether the last X is written",
        "Scale clear: whether the axes are reset to automatic when the plot is made",
        "Plot kind: how the function is drawn (Enter: the list of 36)",
        "Least-squares fit: the expression of the host's last fit, to edit",
        "Draw (clear the screen): write the file and have the host draw at once",
        "Draw (keep the screen): write the file and have the host draw over the screen",
        "Done: write the file and register it without drawing", "Quit: end CALC without doing anything"}},
      {"CALC", 36, {}},  // the plot kinds: the general list line
      {"FITLEGEND", 3,
       {"Fit result: the equation of the last fit, to edit before it is placed",
        "Done: put the equation into the first free legend string", "Quit: end without a legend"}},
  };
  return kMenus;
}

}  // namespace

WaitSnapshot ReadWait(pc98::Machine& machine) {
  const uint16_t image = pc98::Processes::ImageSegment(machine.processes().CurrentPsp());
  const addinrt::ServiceArgsView args(machine.memory(), {image, addinrt::HostLink::kServiceArgsOffset});
  WaitSnapshot w;
  w.code = args.code();
  w.columns = args.columns();
  w.count = args.count();
  w.area = args.area();
  w.framed = args.listOptions().framed != 0;
  w.pullDown = args.listOptions().pullDown != 0;
  w.parentArea = args.parentArea();
  if (w.code == addinrt::kServiceList) w.current = static_cast<int16_t>(machine.memory().Word(args.current()));
  return w;
}

std::string AddInHelp(std::string_view addIn, const WaitSnapshot& wait) {
  switch (wait.code) {
    case addinrt::kServiceLineEdit: return kEditorKeys;
    case addinrt::kServicePromptRow: return kPromptKeys;
    case addinrt::kServiceList: break;
    default: return "";
  }
  for (const AddInMenu& m : Menus()) {
    if (addIn != m.addIn || wait.count != m.count || wait.columns != 1) continue;
    if (wait.current >= 0 && wait.current < static_cast<int>(m.items.size())) {
      return std::string(addIn) + ": " + m.items[static_cast<size_t>(wait.current)];
    }
  }
  return kListKeys;
}

std::string ListHelp(const std::vector<std::string>& items, const WaitSnapshot& wait) {
  if (wait.code == addinrt::kServiceList && wait.count == static_cast<int>(items.size()) &&
      wait.current >= 0 && wait.current < wait.count) {
    return items[static_cast<size_t>(wait.current)];
  }
  return AddInHelp("", wait);
}

}  // namespace host
