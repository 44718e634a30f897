#include "apps/kxhost/messages.h"

#include <iostream>

#include "util/escape_text.h"

namespace kxhost {

std::ostream& Messages() {
  static util::SpelledLines messages(std::cerr);
  return messages;
}

}  // namespace kxhost
