#include "prmconv/prmconv_program.h"

#include "addinrt/runtime.h"
#include "prmconv/converter_flow.h"

namespace prmconv {
namespace {

class PrmconvProgram : public pc98::Program {
 public:
  int Main(pc98::Machine& machine, const std::vector<std::string>& args) override {
    addinrt::Runtime rt(machine);
    if (!rt.HostHandshake(args)) return 0;
    rt.keys().SetCursorOptions(addinrt::kCursorHidden);
    rt.keys().LoadHostKeyTable();
    rt.lists().SetListOptions(1, 1, 0, 1);
    RunConverter(rt);
    return 0;
  }
};

}  // namespace

std::unique_ptr<pc98::Program> MakeProgram() { return std::make_unique<PrmconvProgram>(); }

}  // namespace prmconv
