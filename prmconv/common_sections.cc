#include "prmconv/common_sections.h"

namespace prmconv {

using addinrt::MemoryView;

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
    r.I(rec, 0);
    r.L(rec, 2);
    r.R(rec, 6);
    r.R(rec, 14);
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
  r.I(h.table9, 0);
  r.EndLine();
  for (int k = 1; k <= 20; ++k) {
    const MemoryView rec = h.Table9Record(k);
    r.I(rec, 0);
    for (int off : {2, 18, 10, 26}) {
      const RealRule rule = (off == 2 || off == 18) ? x : y;
      if (auto v = r.R()) rec.SetReal(off, rule(*v));
    }
    r.EndLine();
  }
}

void ReadTable11(ParamReader& r, const HostTables& h) {
  for (int k = 0; k < 10; ++k) {
    const MemoryView rec = h.Table11Record(k);
    r.T(rec, 0, 79);
    r.EndLine();
    for (int off : {80, 82, 84}) r.I(rec, off);
    r.EndLine();
  }
}

void ReadTable12(ParamReader& r, const HostTables& h, const Table12Order& order, TextRule text) {
  for (int k : order) {
    const MemoryView rec = h.Table12Record(k);
    if (auto t = r.T(255)) rec.SetText(4, 255, text(*t));
    r.EndLine();
    r.I(rec, 0);
    r.I(rec, 2);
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
    for (int off : {0, 2, 4, 6, 12, 8}) r.I(rec, off);
    if (auto v = r.I()) rec.SetI16(10, size(*v));
    r.I(rec, 14);
    r.Byte(rec, 16);
    r.EndLine();
  }
}

void ReadTable15(ParamReader& r, const HostTables& h, WordRule size) {
  for (int k = 1; k <= 20; ++k) {
    const MemoryView rec = h.Table15Record(k);
    for (int j = 0; j < 10; ++j) {
      r.I(rec, 2 * j);
      r.I(rec, 20 + 2 * j);
      r.EndLine();
    }
    r.I(rec, 40);
    if (auto v = r.I()) rec.SetI16(42, size(*v));
    for (int j = 2; j < 7; ++j) r.I(rec, 40 + 2 * j);
    r.EndLine();
  }
}

}  // namespace prmconv
