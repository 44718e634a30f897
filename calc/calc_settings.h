#ifndef CALC_CALC_SETTINGS_H_
#define CALC_CALC_SETTINGS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace calc {

constexpr std::string_view kDefaultOutputName = "$CALC$.DAT";
constexpr int16_t kMinDivisions = 1;
constexpr int16_t kMaxDivisions = 32767;
// Texts are length-prefixed strings; paths have their own DOS limit.
constexpr size_t kMaxText = 255;
constexpr size_t kMaxPathText = 79;

// The dialog's settings. The output file keeps them between runs.
struct CalcSettings {
  std::string outputFile;  // Shift-JIS, at most 79 bytes
  std::string expression = "X";
  double startX = 0.0;
  double endX = 1.0;
  double widthX = 1.0;
  int16_t divisions = 100;
  bool includeStart = true;
  bool includeEnd = true;
  bool scaleClear = true;
  int16_t plotKind = 0;
};

// The flags as the dialog and the old files spell them.
inline std::string_view FlagText(bool on) { return on ? "Yes " : "No  "; }

}  // namespace calc

#endif  // CALC_CALC_SETTINGS_H_
