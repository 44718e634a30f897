#include "prmconv/common_sections.h"

namespace prmconv {

using addinrt::MemoryView;
using param_format::kTable14SizeWord;
using param_format::kTable14WordOrder;
using param_format::kTable9RealOrder;

int16_t SameWord(int16_t v) { return v; }
double SameReal(double v) { return v; }
std::string SameText(std::string_view s) { return std::string(s); }

void ReadWordLine(ParamReader& r, const MemoryView& v, int first, int count, WordRule rule) {
  for (int j = 0; j < count; ++j) {
    if (auto x = r.I()) v.SetI16(first + 2 * j, rule(*x));
  }
  r.EndLine();
}

namespace {

// HostTable8 and HostTable10 share their layout.
template <class RecordOf>
void ReadTable8Like(ParamReader& r, const MemoryView& table, RecordOf record) {
  r.I(table, 0);
  r.EndLine();
  for (int k = 1; k <= 20; ++k) {
    const MemoryView rec = record(k);
    r.I(rec, settings::table8::kWord0);
    r.L(rec, settings::table8::kLong2);
    r.R(rec, settings::table8::kReal6);
    r.R(rec, settings::table8::kReal14);
    r.EndLine();
  }
}

}  // namespace

void ReadTable8(ParamReader& r, const HostTables& h) {
  ReadTable8Like(r, h.table8, [&](int k) { return h.Table8Record(k); });
}

void ReadTable10(ParamReader& r, const HostTables& h) {
  ReadTable8Like(r, h.table10, [&](int k) { return h.Table10Record(k); });
}

void ReadTable9(ParamReader& r, const HostTables& h, RealRule x, RealRule y) {
  namespace t9 = settings::table9;
  r.I(h.table9, 0);
  r.EndLine();
  for (int k = 1; k <= 20; ++k) {
    const MemoryView rec = h.Table9Record(k);
    r.I(rec, t9::kWord0);
    for (int off : kTable9RealOrder) {
      const RealRule rule = (off == t9::kReal2 || off == t9::kReal18) ? x : y;
      if (auto v = r.R()) rec.SetReal(off, rule(*v));
    }
    r.EndLine();
  }
}

void ReadTable11(ParamReader& r, const HostTables& h) {
  for (int k = 0; k < 10; ++k) {
    const MemoryView rec = h.Table11Record(k);
    namespace t11 = settings::table11;
    r.T(rec, t11::kText0, 79);
    r.EndLine();
    for (int off : {t11::kWord80, t11::kWord82, t11::kWord84}) r.I(rec, off);
    r.EndLine();
  }
}

void ReadTable12(ParamReader& r, const HostTables& h, const Table12Order& order, TextRule text) {
  for (int k : order) {
    const MemoryView rec = h.Table12Record(k);
    if (auto t = r.T(255)) rec.SetText(settings::table12::kText4, 255, text(*t));
    r.EndLine();
    r.I(rec, settings::table12::kWord0);
    r.I(rec, settings::table12::kWord2);
    r.EndLine();
  }
}

void ReadLegendStrings(ParamReader& r, const HostTables& h, TextRule text) {
  using L = addinrt::LegendStringView;
  for (int k = 1; k <= 20; ++k) {
    const L s = h.legends.entry(k);
    if (auto t = r.T(255)) s.set_stringText(text(*t));
    r.EndLine();
    for (int off : {L::kWord0, L::kWord2, L::kWord4}) r.I(s, off);
    r.EndLine();
  }
}

void ReadTable14(ParamReader& r, const HostTables& h, WordRule size) {
  for (int k = 1; k <= 20; ++k) {
    const MemoryView rec = h.Table14Record(k);
    using settings::table14::Word;
    for (int j : kTable14WordOrder) {
      if (auto v = r.I()) rec.SetI16(Word(j), j == kTable14SizeWord ? size(*v) : *v);
    }
    r.Byte(rec, settings::table14::kByte16);
    r.EndLine();
  }
}

void ReadTable15(ParamReader& r, const HostTables& h, WordRule size) {
  for (int k = 1; k <= 20; ++k) {
    const MemoryView rec = h.Table15Record(k);
    using settings::table15::Word;
    for (int j = 0; j < 10; ++j) {
      r.I(rec, Word(j));
      r.I(rec, Word(10 + j));
      r.EndLine();
    }
    r.I(rec, Word(20));
    if (auto v = r.I()) rec.SetI16(Word(21), size(*v));
    for (int j = 22; j < 27; ++j) r.I(rec, Word(j));
    r.EndLine();
  }
}

}  // namespace prmconv
