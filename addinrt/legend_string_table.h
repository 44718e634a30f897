#ifndef ADDINRT_LEGEND_STRING_TABLE_H_
#define ADDINRT_LEGEND_STRING_TABLE_H_

#include <string>

#include "addinrt/memory_view.h"

namespace addinrt {

// One 262-byte legend string: three attribute words and the text.
class LegendStringView : public MemoryView {
 public:
  using MemoryView::MemoryView;
  static constexpr int kSize = 262;
  static constexpr int kWord0 = 0, kWord2 = 2, kWord4 = 4, kText = 6;
  int16_t stringWord0() const { return I16(kWord0); }
  void set_stringWord0(int16_t v) const { SetI16(kWord0, v); }
  int16_t stringWord2() const { return I16(kWord2); }
  void set_stringWord2(int16_t v) const { SetI16(kWord2, v); }
  int16_t stringWord4() const { return I16(kWord4); }
  void set_stringWord4(int16_t v) const { SetI16(kWord4, v); }
  std::string stringText() const { return Text(kText, 255); }
  void set_stringText(std::string_view s) const { SetText(kText, 255, s); }
};

// 21 entries: 0 the template, 1..20 the user's texts.
class LegendStringTableView : public MemoryView {
 public:
  using MemoryView::MemoryView;
  static constexpr int kEntries = 21;
  LegendStringView entry(int k) const { return LegendStringView(memory(), At(LegendStringView::kSize * k)); }
};

}  // namespace addinrt

#endif  // ADDINRT_LEGEND_STRING_TABLE_H_
