#ifndef PRMCONV_COMMON_SECTIONS_H_
#define PRMCONV_COMMON_SECTIONS_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "addinrt/memory_view.h"
#include "param_format/line_orders.h"
#include "prmconv/load_context.h"
#include "prmconv/param_reader.h"

namespace prmconv {

// The sections that 5.0 and the later versions write alike. Where 5.0 keeps
// a value in an older form, its reader passes the conversion as a rule; the
// later readers take the value as it stands.
using WordRule = int16_t (*)(int16_t);
using RealRule = double (*)(double);
using TextRule = std::string (*)(std::string_view);

int16_t SameWord(int16_t v);
double SameReal(double v);
std::string SameText(std::string_view s);

// One line of `count` words into first, first + 2, ...
void ReadWordLine(ParamReader& r, const addinrt::MemoryView& v, int first, int count, WordRule rule = SameWord);

// HostTable8 and HostTable10: the count line, then 20 records of a line.
void ReadTable8(ParamReader& r, const HostTables& h);
void ReadTable10(ParamReader& r, const HostTables& h);

// HostTable9: the count line, then 20 records of a line; the X values (at
// 2 and 18) and the Y values (at 10 and 26) go through their rules.
void ReadTable9(ParamReader& r, const HostTables& h, RealRule x = SameReal, RealRule y = SameReal);

// HostTable11: ten records of two lines.
void ReadTable11(ParamReader& r, const HostTables& h);

// HostTable12: six records of two lines, the text and then its words, in
// the order the file keeps them.
using Table12Order = std::array<int, 6>;
inline constexpr Table12Order kTable12InOrder = {0, 1, 2, 3, 4, 5};
void ReadTable12(ParamReader& r, const HostTables& h, const Table12Order& order = kTable12InOrder,
                 TextRule text = SameText);

// The 20 legend strings of two lines each, the text and then its words.
void ReadLegendStrings(ParamReader& r, const HostTables& h, TextRule text = SameText);

// HostTable14: 20 records of a line; the size word at 10 goes through
// `size`.
void ReadTable14(ParamReader& r, const HostTables& h, WordRule size = SameWord);

// HostTable15: 20 records of eleven lines; the size word at 42 goes
// through `size`.
void ReadTable15(ParamReader& r, const HostTables& h, WordRule size = SameWord);

}  // namespace prmconv

#endif  // PRMCONV_COMMON_SECTIONS_H_
