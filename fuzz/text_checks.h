#ifndef FUZZ_TEXT_CHECKS_H_
#define FUZZ_TEXT_CHECKS_H_

#include <string_view>

#include "util/status.h"

namespace fuzz {

// Ok when `text` is UTF-8 with no control character but the line ends
// allowed (`newlines`); else says where it is not.
util::Status CheckTerminalText(std::string_view text, bool newlines);

}  // namespace fuzz

#endif  // FUZZ_TEXT_CHECKS_H_
