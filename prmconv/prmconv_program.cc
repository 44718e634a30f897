#include "prmconv/prmconv_program.h"

#include "addinrt/runtime.h"
#include "prmconv/converter_flow.h"

namespace prmconv {
namespace {

class PrmconvProgram : public pc98::Program {
 public:
  int Main(pc98::Machine& machine, const std::vector<std::string>& args) override {
    addinrt::Runtime rt(machine);
    if (!rt.StartAddIn(args, addinrt::AddInStart().Lists({1, 1, 0, 1}))) return 0;
    RunConverter(rt);
    return 0;
  }
};

}  // namespace

std::unique_ptr<pc98::Program> MakeProgram() { return std::make_unique<PrmconvProgram>(); }

}  // namespace prmconv
