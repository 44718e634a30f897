#ifndef TERM_INTERACTIVE_H_
#define TERM_INTERACTIVE_H_

#include <ostream>

#include "host/host_runner.h"

namespace term {

// The host's interactive screen in this terminal, for one host life on
// `setup`; when it holds commands (a "run" without a script), those, typed
// at the terminal. The terminal is given back before anything reaches
// `out` or `err`. Answers 0 after "Quit" (a run: its add-in's exit code),
// or kxhost's failure status with its reason on `err`.
int RunInteractive(host::HostSetup setup, std::ostream& out, std::ostream& err);

}  // namespace term

#endif  // TERM_INTERACTIVE_H_
