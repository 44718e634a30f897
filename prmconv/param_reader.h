#ifndef PRMCONV_PARAM_READER_H_
#define PRMCONV_PARAM_READER_H_

#include <cstdint>
#include <optional>
#include <string>

#include "addinrt/memory_view.h"
#include "pc98/text_file.h"

namespace prmconv {

// The reading rules of parameter files over an open text file: I, L, R and
// T(w) items, the rest of a line skipped. Once a read error is pending, or
// at the end of the file, no item is taken any more: the reads answer
// nothing and the stores leave their field as it was.
class ParamReader {
 public:
  ParamReader(pc98::TextFile& file, pc98::IoStatus& io) : file_(file), io_(io) {}

  bool failed() const { return io_.pending() != 0; }

  std::optional<int16_t> I();
  std::optional<int32_t> L();
  std::optional<double> R();
  // The next w characters of the line (fewer before its end).
  std::optional<std::string> T(size_t w);
  // The rest of the line and its end.
  void EndLine();
  void SkipLines(int n);

  // An item into a field of a view.
  void I(const addinrt::MemoryView& v, int off);
  void Byte(const addinrt::MemoryView& v, int off);  // the low byte of an I
  void L(const addinrt::MemoryView& v, int off);
  void R(const addinrt::MemoryView& v, int off);
  void T(const addinrt::MemoryView& v, int off, int w);

  pc98::TextFile& file() { return file_; }

 private:
  bool CanTake() { return !failed() && !file_.Eof(); }

  pc98::TextFile& file_;
  pc98::IoStatus& io_;
};

}  // namespace prmconv

#endif  // PRMCONV_PARAM_READER_H_
