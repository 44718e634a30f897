#ifndef APPS_KXHOST_MESSAGES_H_
#define APPS_KXHOST_MESSAGES_H_

#include <ostream>

namespace kxhost {

// Where kxhost's own messages go: standard error, each line spelled so
// that no control byte from outside (a name, an argument, a line of a
// file) reaches the terminal.
std::ostream& Messages();

}  // namespace kxhost

#endif  // APPS_KXHOST_MESSAGES_H_
