#include "prmconv/version50_rules.h"

namespace prmconv {

std::optional<int16_t> NewPlotType(int16_t oldKind) {
  switch (oldKind) {
    case 28: return 30;
    case 29: return 33;
    case 30: return 34;
    case 31: return 35;
    case 32: return 36;
    case 33: return 40;
    case 34: return 41;
    default: break;
  }
  if (oldKind >= 0 && oldKind <= 27) return oldKind;
  if (oldKind >= 35 && oldKind <= 43) return static_cast<int16_t>(oldKind + 7);
  return std::nullopt;
}

int16_t StepsToSize(int16_t v) { return static_cast<int16_t>(static_cast<uint16_t>((v + 1) * 20)); }

}  // namespace prmconv
