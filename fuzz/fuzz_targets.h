#ifndef FUZZ_FUZZ_TARGETS_H_
#define FUZZ_FUZZ_TARGETS_H_

// The fuzz targets. Each takes one input and answers ok, or a finding: a
// failed Status that says what was found. A crash or a sanitizer report is
// a finding of its own. The libFuzzer binaries and the corpus runner call
// the same entries.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "util/status.h"

namespace fuzz {

using Input = std::span<const uint8_t>;

// Four bytes of reading parameters, then the data file.
util::Status ColumnDataTarget(Input input);
// The output file CALC reads its settings back from.
util::Status CalcSettingsTarget(Input input);
// A parameter file for the 5.1 to 5.3 reader (PRM or DPM).
util::Status LoadVersion5xTarget(Input input);
// A parameter file for the 5.0 reader.
util::Status LoadVersion50Target(Input input);
// A kxhost key script.
util::Status KeyScriptTarget(Input input);
// A kxhost state file.
util::Status StateFileTarget(Input input);
// A column expression of the host's, parsed and evaluated.
util::Status ExpressionTarget(Input input);
// Seven bytes of reading request and two expressions, then a data file
// for the host's plot-data reader.
util::Status PlotDataTarget(Input input);
// The text of a kxhost batch, read and checked before any line runs.
util::Status BatchLinesTarget(Input input);
// A byte choosing PRM or DPM, then host tables made of the input, saved by
// the host's writer and loaded back by PRMCONV's reader.
util::Status WriterRoundTripTarget(Input input);

struct Target {
  std::string_view name;  // also the folder of its corpus and regressions
  util::Status (*run)(Input);
};
std::span<const Target> Targets();
const Target* FindTarget(std::string_view name);

}  // namespace fuzz

#endif  // FUZZ_FUZZ_TARGETS_H_
