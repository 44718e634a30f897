#include "host/addin_menu.h"

#include <algorithm>

#include "addinrt/sjis_text.h"
#include "calc/calc_dialog.h"
#include "host/interactive_screen.h"
#include "host/menu_parts.h"
#include "util/shift_jis.h"

namespace host {
namespace {

using util::Utf8ToCp932;

struct KnownAddIn {
  const char* name;
  const char* label;
  const char* help;
};
constexpr KnownAddIn kKnownAddIns[] = {
    {"FFT", "FFT       Fourier transform", "FFT: the spectrum of a column data file as three plots"},
    {"CALC", "CALC      Function data", "CALC: a function of X as data for the host to plot"},
    {"PRMCONV", "PRMCONV   Load a PRM/DPM file", "PRMCONV: load a parameter file of version 5.0 to 5.3"},
    {"FITLEGEND", "FITLEGEND Fit result to legend", "FITLEGEND: the last fit as an equation in a legend string"},
    {"COLOR", "COLOR     Screen colours", "COLOR: the colours of every window, the host's menus too"},
    {"KEY", "KEY       Key assignment", "KEY: the control keys of the editing functions, the host's menus too"},
    {"MOUSE", "MOUSE     Mouse (stays resident)", "MOUSE: the mouse for every list and editor, resident"},
};

}  // namespace

void AfterAddIn(MenuContext& ctx, const std::string& name, const AddInEnd& end) {
  if (name == "CALC" && (end.exitCode == calc::kExitDrawClear || end.exitCode == calc::kExitDrawKeep)) {
    ctx.AskForGraph();
    ctx.SetStatus(Utf8ToCp932("CALC: draw"));
    return;
  }
  ctx.SetStatus(name + ": exit code " + std::to_string(end.exitCode) +
                (end.resident ? Utf8ToCp932(" (resident 常駐)") : ""));
}

MenuEnd RunAddInMenu(MenuContext& ctx, int& last, const std::vector<std::string>& registered) {
  std::vector<const KnownAddIn*> there;
  std::vector<PullDownItem> items;
  for (const KnownAddIn& k : kKnownAddIns) {
    if (std::find(registered.begin(), registered.end(), k.name) == registered.end()) continue;
    there.push_back(&k);
    items.push_back({Utf8ToCp932(k.label), k.help});
  }
  if (items.empty()) {
    ctx.SetStatus(Utf8ToCp932("No add-in is there  アドインがありません"));
    return MenuEnd::kClosed;
  }
  const int r = PullDown(ctx, kBarAddIn, " Add-in アドイン ", items, last, false);
  if (r == -2) return MenuEnd::kLeft;
  if (r == -3) return MenuEnd::kRight;
  if (r < 0) return MenuEnd::kClosed;
  const std::string name = there[static_cast<size_t>(r)]->name;
  const AddInEnd end = ctx.Start(name);
  if (!end.ok) return MenuEnd::kEndHost;
  AfterAddIn(ctx, name, end);
  return MenuEnd::kDone;
}

}  // namespace host
