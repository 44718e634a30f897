#include "addinrt/number_text.h"
#include "util/number_syntax.h"

namespace addinrt {

bool ParseLongInteger(std::string_view text, int32_t& value) {
  const std::optional<int32_t> v = util::ReadInteger(text, util::NumberDialect::kNumberField);
  if (v) value = *v;
  return v.has_value();
}

bool ParseReal(std::string_view text, double& value) {
  const std::optional<double> v = util::ReadReal(text, util::NumberDialect::kNumberField);
  if (v) value = *v;
  return v.has_value();
}

}  // namespace addinrt
