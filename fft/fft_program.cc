#include "fft/fft_program.h"

#include "addinrt/runtime.h"
#include "fft/fft_dialog.h"

namespace fft {

namespace {

class FftProgram : public pc98::Program {
 public:
  int Main(pc98::Machine& machine, const std::vector<std::string>& args) override {
    addinrt::Runtime runtime(machine);
    // Large: the point arrays and tables of the run.
    auto dialog = std::make_unique<FftDialog>(runtime);
    return dialog->Run(args);
  }
};

}  // namespace

std::unique_ptr<pc98::Program> MakeProgram() { return std::make_unique<FftProgram>(); }

}  // namespace fft
