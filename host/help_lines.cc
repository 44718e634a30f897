#include "host/help_lines.h"

#include <algorithm>
#include <array>

#include "addinrt/host_link.h"
#include "addinrt/service_args.h"
#include "pc98/screen_dump.h"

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
      {"FFT",
       11,
       {"Input file: the column data file to transform (a mask such as *.DAT opens the file selector)",
        "Output file: where the spectrum is written ($FFT$.DAT in the work directory)",
        "Real part: the column of the real part (0: the line number, 1-99: a column)",
        "Imaginary part: the column of the imaginary part (0: the line number, 1-99: a column)",
        "Data range: x2 - x1 of the sampled [x1, x2), for the frequency axis (empty: not given)",
        "Skip lines: how many lines at the start are passed over", "Step lines: every how many lines one is read",
        "Final line: the last line read (-1: to the end of the file)",
        "Input data: complex (real and imaginary columns) or real (the real column only)",
        "Execute: read up to 1024 points, transform, write the output and plot real, imaginary, absolute",
        "Quit: end FFT without doing anything"}},
      {"CALC",
       15,
       {"File name: the output file of the function's X grid ($CALC$.DAT); an old one brings its settings",
        "Expression: Y as a function of X, in the host's notation (SIN(X)*2)", "Start: the first X", "End: the last X",
        "Range: End - Start (changing it moves End)", "Divisions: how many steps between Start and End",
        "Include start: whether the first X is written", "Include end: whether the last X is written",
        "Scale clear: whether the axes are reset to automatic when the plot is made",
        "Plot kind: how the function is drawn (Enter: the list of 36)",
        "Least-squares fit: the expression of the host's last fit, to edit",
        "Draw (clear the screen): write the file and have the host draw at once",
        "Draw (keep the screen): write the file and have the host draw over the screen",
        "Done: write the file and register it without drawing", "Quit: end CALC without doing anything"}},
      {"CALC", 36, {}},  // the plot kinds: the general list line
      {"FITLEGEND",
       3,
       {"Fit result: the equation of the last fit, to edit before it is placed",
        "Done: put the equation into the first free legend string", "Quit: end without a legend"}},
  };
  return kMenus;
}

// The text on screen in columns [from, from + width) of `row`, blanks and
// frame pieces at its ends taken off.
std::string ScreenText(pc98::Machine& machine, int row, int from, int width) {
  const pc98::ScreenGeometry& g = machine.screen();
  if (row < 1 || row > g.lines) return "";
  std::vector<pc98::TextCell> cells(static_cast<size_t>(g.columns));
  pc98::ReadTextRow(machine.memory(), g, row, cells.data());
  std::vector<std::string> glyphs;
  for (int c = std::max(from, 1); c < from + width && c <= g.columns; ++c) {
    glyphs.push_back(cells[static_cast<size_t>(c - 1)].glyph);
  }
  // Blanks, the ideographic space and the line pieces U+2500..U+257F.
  auto edge = [](const std::string& s) {
    return s.empty() || s == " " || s == "\u3000" ||
           (s.size() == 3 && static_cast<uint8_t>(s[0]) == 0xE2 && static_cast<uint8_t>(s[1]) == 0x94) ||
           (s.size() == 3 && static_cast<uint8_t>(s[0]) == 0xE2 && static_cast<uint8_t>(s[1]) == 0x95 &&
            static_cast<uint8_t>(s[2]) < 0x80);
  };
  size_t first = 0, last = glyphs.size();
  while (first < last && edge(glyphs[first])) ++first;
  while (last > first && edge(glyphs[last - 1])) --last;
  std::string text;
  for (size_t i = first; i < last; ++i) text += glyphs[i];
  return text;
}

// The English name of an item of a known menu: its help up to the colon.
std::string ItemName(std::string_view addIn, const WaitSnapshot& wait) {
  const std::string help = AddInHelp(addIn, wait);
  const std::string prefix = std::string(addIn) + ": ";
  if (help.rfind(prefix, 0) != 0) return "";
  const std::string item = help.substr(prefix.size());
  return item.substr(0, item.find(':'));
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

std::string WaitingIn(pc98::Machine& machine, std::string_view addIn) {
  const WaitSnapshot wait = ReadWait(machine);
  const uint16_t image = pc98::Processes::ImageSegment(machine.processes().CurrentPsp());
  const addinrt::ServiceArgsView args(machine.memory(), {image, addinrt::HostLink::kServiceArgsOffset});
  const addinrt::ScreenArea area = args.area();
  switch (wait.code) {
    case addinrt::kServiceList: {
      const int top = static_cast<int16_t>(machine.memory().Word(args.top()));
      const int columns = std::max(wait.columns, 1);
      const int at = wait.current - top, width = area.width / columns;
      const std::string item =
          at < 0 ? "" : ScreenText(machine, area.row + at / columns, area.column + (at % columns) * width, width);
      const std::string name = ItemName(addIn, wait);
      if (item.empty()) return "in a list";
      return "in a list, on \"" + item + "\"" + (name.empty() ? "" : " (" + name + ")");
    }
    case addinrt::kServiceLineEdit: {
      const std::string title = ScreenText(machine, area.row - 1, area.column - 1, area.width + 2);
      const std::string text = ScreenText(machine, area.row, area.column, area.width);
      return "in the line editor \"" + title + "\", holding \"" + text + "\"";
    }
    case addinrt::kServicePromptRow: return "at \"" + ScreenText(machine, area.row, area.column, area.width) + "\"";
    default: return "";
  }
}

std::string ListHelp(const std::vector<std::string>& items, const WaitSnapshot& wait) {
  if (wait.code == addinrt::kServiceList && wait.count == static_cast<int>(items.size()) && wait.current >= 0 &&
      wait.current < wait.count) {
    return items[static_cast<size_t>(wait.current)];
  }
  return AddInHelp("", wait);
}

}  // namespace host
