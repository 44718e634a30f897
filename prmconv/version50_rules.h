#ifndef PRMCONV_VERSION50_RULES_H_
#define PRMCONV_VERSION50_RULES_H_

#include <cstdint>
#include <optional>

namespace prmconv {

// The current plot type of a 5.0 plot kind; nullopt for a kind that has
// no current number (the entry's plotType is then left alone).
std::optional<int16_t> NewPlotType(int16_t oldKind);

// 5.0 keeps some sizes in steps: the value v stands for (v + 1) x 20,
// in 16-bit arithmetic.
int16_t StepsToSize(int16_t v);

}  // namespace prmconv

#endif  // PRMCONV_VERSION50_RULES_H_
