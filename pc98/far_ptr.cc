#include "pc98/far_ptr.h"

#include <cstdio>

namespace pc98 {

std::string FarPtr::ToString() const {
  char text[10];
  std::snprintf(text, sizeof text, "%04X:%04X", seg, off);
  return text;
}

}  // namespace pc98
