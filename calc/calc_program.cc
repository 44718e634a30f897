#include "calc/calc_program.h"

#include "addinrt/runtime.h"
#include "calc/calc_dialog.h"
#include "pc98/machine.h"

namespace calc {

namespace {

class CalcProgram : public pc98::Program {
 public:
  int Main(pc98::Machine& machine, const std::vector<std::string>& args) override {
    addinrt::Runtime rt(machine);
    // Started by anything but the host: end quietly.
    if (!rt.StartAddIn(args, addinrt::AddInStart().Colors(addinrt::color_offset::kSettingA))) return kExitNoDraw;
    return RunCalcDialog(rt);
  }
};

}  // namespace

std::unique_ptr<pc98::Program> MakeProgram() { return std::make_unique<CalcProgram>(); }

}  // namespace calc
