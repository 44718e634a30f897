#include "fitlegend/fitlegend_program.h"

#include <string>
#include <vector>

#include "addinrt/fit_equation.h"
#include "addinrt/runtime.h"
#include "fitlegend/legend_placement.h"
#include "util/shift_jis.h"

namespace fitlegend {

namespace {

namespace colors = addinrt::color_offset;

constexpr int kMenuItemWidth = 23;
constexpr size_t kItemLabelBytes = 13;  // "フィット結果:"
enum MenuItem : int { kEditItem = 0, kPlaceItem = 1, kAbortItem = 2 };

// The start of the equation that the menu shows.
constexpr size_t kPreviewBytes = 10;

class FitLegendProgram : public pc98::Program {
 public:
  int Main(pc98::Machine& machine, const std::vector<std::string>& args) override {
    addinrt::Runtime rt(machine);
    // The built-in key map stays: this add-in does not take the host's.
    if (!rt.StartAddIn(args, addinrt::AddInStart().BuiltInKeyMap())) return 0;

    addinrt::FitValues fit = addinrt::ReadFitValues(rt.link().fitResult());
    if (fit.fitKind == addinrt::fit_kind::kNone) return 0;
    std::string equation = addinrt::BuildEquation(fit);

    rt.lists().SetListOptions(1, 0, 0, 1);
    rt.windows().UseHostColors(colors::kSettingA);
    rt.lists().MenuOpen(17, 5, 1, 3, kMenuItemWidth, kPlaceItem, 3);
    addinrt::ItemList items(kMenuItemWidth);
    items.Add(util::Utf8ToCp932("フィット結果:"));
    items.Add(util::Utf8ToCp932(" ◎設定終了"));
    items.Add(util::Utf8ToCp932(" ×中　　止"));

    int choice;
    do {
      items.Set(kEditItem, items.Text(kEditItem).substr(0, kItemLabelBytes) +
                               std::string(util::CutWhole(equation, kPreviewBytes, util::LeadBytes::kLineEditor)));
      choice = rt.lists().MenuRun(items, "", "");
      if (choice == kEditItem) {
        rt.windows().UseHostColors(colors::kInput);
        std::string numberText = equation;
        if (rt.editor().EditLine(32, 7, 30, numberText, "FIT RESULT", "")) equation = numberText;
      } else if (choice == kPlaceItem) {
        rt.windows().UseHostColors(colors::kVerifyYesNo);
        std::string message = PlaceInLegendTable(rt.link().legendStringTable(), equation);
        rt.lists().PromptChoice(32, 8, message, "VERIFY", "", addinrt::CharRange(0x01, 0xFF));
      }
    } while (choice != kPlaceItem && choice != kAbortItem);

    rt.lists().MenuClose();
    return 0;
  }
};

}  // namespace

std::unique_ptr<pc98::Program> MakeProgram() { return std::make_unique<FitLegendProgram>(); }

}  // namespace fitlegend
