#ifndef FUZZ_FUZZ_TARGETS_H_
#define FUZZ_FUZZ_TARGETS_H_

// The fuzz targets. Each takes one input and answers "" or what it found;
// a crash or a sanitizer report is a finding of its own. The libFuzzer
// binaries and the corpus runner call the same entries.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

using Input = std::span<const uint8_t>;

// Four bytes of reading parameters, then the data file.
std::string ColumnDataTarget(Input input);
// The output file CALC reads its settings back from.
std::string CalcSettingsTarget(Input input);
// A parameter file for the 5.1 to 5.3 reader (PRM or DPM).
std::string LoadVersion5xTarget(Input input);
// A parameter file for the 5.0 reader.
std::string LoadVersion50Target(Input input);
// A kxhost key script.
std::string KeyScriptTarget(Input input);
// A kxhost state file.
std::string StateFileTarget(Input input);

struct Target {
  std::string_view name;  // also the folder of its corpus and regressions
  std::string (*run)(Input);
};
std::span<const Target> Targets();
const Target* FindTarget(std::string_view name);

}  // namespace fuzz

#endif  // FUZZ_FUZZ_TARGETS_H_
