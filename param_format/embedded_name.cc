#include "param_format/embedded_name.h"

namespace param_format {

bool IsPlainFileName(std::string_view name) {
  if (name.find("..") != std::string_view::npos) return false;
  // A 5Ch byte is refused even as the second byte of a double-byte
  // character: not every path layer below tells the two apart.
  return name.find_first_of(":\\/") == std::string_view::npos;
}

}  // namespace param_format
