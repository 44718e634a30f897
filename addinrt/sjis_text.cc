#include "addinrt/sjis_text.h"

namespace addinrt {

bool IsLeadByte(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || c >= 0xE0; }

bool IsTrailByte(std::string_view s, int pos) {
  if (pos < 1 || pos > static_cast<int>(s.size())) return false;
  // Lead-range bytes straight before pos; an odd run means pos completes a
  // pair. Trail bytes in the lead range are counted too: the parity still
  // comes out right.
  int run = 0;
  for (int i = pos - 1; i >= 1 && IsLeadByte(static_cast<uint8_t>(s[i - 1])); --i) ++run;
  return run % 2 == 1;
}

std::string CutWhole(std::string_view s, size_t n) {
  if (s.size() <= n) return std::string(s);
  if (IsTrailByte(s, static_cast<int>(n) + 1)) --n;
  return std::string(s.substr(0, n));
}

}  // namespace addinrt
