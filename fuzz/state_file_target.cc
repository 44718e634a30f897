// The kxhost state-file loader on a file of any bytes, and a host life on
// what it accepts: the host draws its screen, dumps the state, runs
// add-ins on its tables as they stand, and saves a state that loads again.

#include <sstream>

#include "addinrt/fit_result.h"
#include "addinrt/host_area.h"
#include "addinrt/host_info.h"
#include "calc/fit_expression.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/text_checks.h"
#include "host/add_ins.h"
#include "host/host_runner.h"
#include "pc98/key_script.h"
#include "state/state_file.h"

namespace fuzz {

namespace {

using addinrt::HostInfoView;
using addinrt::HostPointer;

// What a host life may change in its state: the fields of the run, and
// what the add-ins write (a data file, legend strings).
Ranges LifeChanges() {
  const uint32_t info = TableRange(HostPointer::kHostInfo).first;
  return {{info + HostInfoView::kHiRes, info + HostInfoView::kTextMode + 2},
          {info + HostInfoView::kWorkDirectory, info + HostInfoView::kWorkDirectory + 80},
          {info + HostInfoView::kExitHook, info + HostInfoView::kExitHook + 4},
          TableRange(HostPointer::kHostServiceSlot),
          TableRange(HostPointer::kDataFileTable),
          TableRange(HostPointer::kLegendStringTable)};
}

}  // namespace

util::Status StateFileTarget(Input input) {
  using util::Status;
  Scratch& scratch = Scratch::Get();
  scratch.Put({{"STATE", std::string(reinterpret_cast<const char*>(input.data()), input.size())}, {"A/", ""}});
  const std::filesystem::path state = scratch.root() / "STATE";

  const util::Result<state::StateImage> load = state::LoadStateFile(state);
  if (!load.ok()) {
    if (state::CheckStateImage(input).ok()) return load.status().Context("a good image refused");
    return CheckTerminalText(load.error(), false);
  }
  if (!*load) return Status::Error("the file was not found");
  const std::vector<uint8_t>& loaded = **load;
  if (loaded.size() != state::kStateSize) return Status::Error("accepted " + std::to_string(loaded.size()) + " bytes");

  host::HostSetup setup;
  setup.drives.emplace_back('A', scratch.root() / "A");
  setup.statePath = state;
  setup.commands.push_back(host::ScreenCommand{});
  setup.commands.push_back(host::DumpCommand{});
  host::RunCommand run;
  run.name = "HOSTTEST";
  run.script = pc98::ParseKeyScript("<CR>", pc98::kNormalScreen).value();
  run.report = true;
  setup.commands.push_back(run);
  // FITLEGEND takes the host's fit result as it stands (its keys are its own).
  host::RunCommand legend = run;
  legend.name = "FITLEGEND";
  legend.script = pc98::ParseKeyScript("<CR>x", pc98::kNormalScreen).value();
  legend.screen = true;
  setup.commands.push_back(legend);
  // KEY shows the host's key table as it stands, then "Abort" keeps it.
  host::RunCommand keys = legend;
  keys.name = "KEY";
  keys.script = pc98::ParseKeyScript("<CR><CR><SCREEN><ESC><ESC><DOWN><DOWN><DOWN><CR>", pc98::kNormalScreen).value();
  setup.commands.push_back(keys);
  setup.commands.push_back(host::ScreenCommand{});
  std::ostringstream out;
  pc98::Machine& machine = FreshMachine();
  static const Footprint before = Footprint::Of(machine);
  const host::HostEnd end = host::RunHost(machine, setup, {}, out);
  if (end.status != 0) {
    return Status::Error("the host life ended with " + std::to_string(end.status) + ": " + end.failure.message());
  }
  // DOS frees all the host owns when it ends.
  if (Status left = LeftBehind(before, Footprint::Of(machine)); !left.ok()) return left.Context("after the host");
  if (!end.failure.ok()) return Status::Error("the host said: " + end.failure.message());
  if (Status bad = CheckTerminalText(out.str(), true); !bad.ok()) return bad.Context("the output");

  const util::Result<state::StateImage> saved = state::LoadStateFile(state);
  if (!saved.ok()) return saved.status().Context("the saved state does not load");
  if (!*saved) return Status::Error("the saved state is gone");
  const std::vector<uint8_t>& savedBytes = **saved;
  if (Status changed = ChangedOutside(loaded, savedBytes, LifeChanges()); !changed.ok()) return changed;

  // CALC's fit item on the same fit result (one memory for every input:
  // it is a megabyte).
  static pc98::Memory image;
  image.Write({0, 0}, savedBytes.data(), savedBytes.size());
  addinrt::HostArea area;
  const auto text =
      calc::BuildFitText(calc::ReadFitInput(addinrt::FitResultView(image, area[HostPointer::kFitResult])), "");
  if (text && text->size() > 255) {
    return Status::Error("CALC's fit expression has " + std::to_string(text->size()) + " bytes");
  }
  return {};
}

}  // namespace fuzz
