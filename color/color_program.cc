#include "color/color_program.h"

#include "addinrt/runtime.h"
#include "color/customiser.h"

namespace color {
namespace {

class ColorProgram : public pc98::Program {
 public:
  int Main(pc98::Machine& machine, const std::vector<std::string>& args) override {
    addinrt::Runtime rt(machine);
    if (!rt.StartAddIn(args)) return 0;
    ColorTableCopy working(rt.link().colorTable().bytes());
    if (Customise(rt, working)) rt.link().colorTable().set_bytes(working.bytes());
    return 0;
  }
};

}  // namespace

std::unique_ptr<pc98::Program> MakeProgram() { return std::make_unique<ColorProgram>(); }

}  // namespace color
