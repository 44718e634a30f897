#include "fuzz/fuzz_targets.h"

#include <array>

#include "host/testing/hosttest_program.h"

namespace fuzz {

std::span<const Target> Targets() {
  // The state and batch inputs run the host's own test program HOSTTEST,
  // which only tests register beside the add-ins.
  kxtest::RegisterHostTest();
  static constexpr std::array<Target, 10> kTargets{{
      {"column_data", &ColumnDataTarget},
      {"calc_settings", &CalcSettingsTarget},
      {"load_version5x", &LoadVersion5xTarget},
      {"load_version50", &LoadVersion50Target},
      {"key_script", &KeyScriptTarget},
      {"state_file", &StateFileTarget},
      {"expression", &ExpressionTarget},
      {"plot_data", &PlotDataTarget},
      {"batch_lines", &BatchLinesTarget},
      {"writer_round_trip", &WriterRoundTripTarget},
  }};
  return kTargets;
}

const Target* FindTarget(std::string_view name) {
  for (const Target& t : Targets()) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

}  // namespace fuzz
