#include "calc/text_cut.h"

#include "addinrt/runtime.h"

namespace calc {

std::string CutText(std::string_view s, size_t limit) {
  if (s.size() <= limit) return std::string(s);
  size_t n = limit;
  // Byte limit + 1 (counted from 1) being a second half means byte limit
  // opens a pair that the cut would break.
  if (n > 0 && addinrt::IsTrailByte(s, static_cast<int>(n + 1))) --n;
  return std::string(s.substr(0, n));
}

}  // namespace calc
