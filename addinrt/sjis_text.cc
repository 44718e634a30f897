#include "addinrt/sjis_text.h"

#include "util/shift_jis.h"

namespace addinrt {

bool IsLeadByte(uint8_t c) { return util::IsLeadByte(c, util::LeadBytes::kLineEditor); }

bool IsTrailByte(std::string_view s, int pos) {
  if (pos < 1 || pos > static_cast<int>(s.size())) return false;
  return util::IsSecondByte(s, static_cast<size_t>(pos - 1), util::LeadBytes::kLineEditor);
}

}  // namespace addinrt
