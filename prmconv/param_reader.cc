#include "prmconv/param_reader.h"

namespace prmconv {

// A number begins after blanks and line ends; the file may end among them,
// and then there is no number to take.
std::optional<int16_t> ParamReader::I() { return file_.NextInteger(); }

std::optional<int32_t> ParamReader::L() { return file_.NextLong(); }

std::optional<double> ParamReader::R() { return file_.NextReal(); }

std::optional<std::string> ParamReader::T(size_t w) {
  if (!CanTake()) return std::nullopt;
  std::string s = file_.ReadString(w);
  if (failed()) return std::nullopt;
  return s;
}

void ParamReader::EndLine() {
  if (!failed()) file_.ReadLn();
}

void ParamReader::SkipLines(int n) {
  for (int i = 0; i < n; ++i) EndLine();
}

void ParamReader::I(const addinrt::MemoryView& v, int off) {
  if (auto x = I()) v.SetI16(off, *x);
}

void ParamReader::Byte(const addinrt::MemoryView& v, int off) {
  if (auto x = I()) v.SetU8(off, static_cast<uint8_t>(*x));
}

void ParamReader::L(const addinrt::MemoryView& v, int off) {
  if (auto x = L()) v.SetI32(off, *x);
}

void ParamReader::R(const addinrt::MemoryView& v, int off) {
  if (auto x = R()) v.SetReal(off, *x);
}

void ParamReader::T(const addinrt::MemoryView& v, int off, int w) {
  if (auto x = T(static_cast<size_t>(w))) v.SetText(off, w, *x);
}

}  // namespace prmconv
