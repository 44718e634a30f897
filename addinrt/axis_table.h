#ifndef ADDINRT_AXIS_TABLE_H_
#define ADDINRT_AXIS_TABLE_H_

#include <string>

#include "addinrt/memory_view.h"

namespace addinrt {

// One 139-byte axis record. Records 0 and 2 are X axes, 1 and 3 Y axes.
class AxisRecordView : public MemoryView {
 public:
  using MemoryView::MemoryView;
  static constexpr int kSize = 139;
  static constexpr int kReal0 = 0, kReal8 = 8, kReal16 = 16, kByte24 = 24, kByte25 = 25, kByte26 = 26, kLog = 27,
                       kTexts = 29, kValues89 = 89, kValues103 = 103, kValues113 = 113, kValues123 = 123,
                       kValues133 = 133;
  double axisReal0() const { return Real(kReal0); }
  void set_axisReal0(double v) const { SetReal(kReal0, v); }
  double axisReal8() const { return Real(kReal8); }
  void set_axisReal8(double v) const { SetReal(kReal8, v); }
  double axisReal16() const { return Real(kReal16); }
  void set_axisReal16(double v) const { SetReal(kReal16, v); }
  uint8_t axisByte24() const { return U8(kByte24); }
  uint8_t axisByte25() const { return U8(kByte25); }
  uint8_t axisByte26() const { return U8(kByte26); }
  int16_t axisLog() const { return I16(kLog); }
  void set_axisLog(int16_t v) const { SetI16(kLog, v); }
  // Where text j (0..11, four characters each) and value j (0..6, I16)
  // lie in the record.
  static constexpr int TextOffset(int j) { return kTexts + 5 * j; }
  static constexpr int ValueOffset(int j) { return kValues89 + 2 * j; }
  std::string text(int j) const { return Text(TextOffset(j), 4); }
  void set_text(int j, std::string_view s) const { SetText(TextOffset(j), 4, s); }
};

class AxisTableView : public MemoryView {
 public:
  using MemoryView::MemoryView;
  static constexpr int kRecords = 4;
  AxisRecordView record(int k) const { return AxisRecordView(memory(), At(AxisRecordView::kSize * k)); }
};

}  // namespace addinrt

#endif  // ADDINRT_AXIS_TABLE_H_
