#ifndef TERM_INTERACTIVE_H_
#define TERM_INTERACTIVE_H_

#include <ostream>

#include "host/front_end.h"
#include "host/host_runner.h"

namespace term {

// The host's interactive screen in this terminal, for one host life on
// `setup`; when it holds commands (a "run" without a script), those, typed
// at the terminal. The terminal gives the front end its keys, graph and
// help board beside what `frontEnd` brings (the notices). The terminal is
// given back before anything reaches `out`. Ends with status 0 after
// "Quit" (a run: its add-in's exit code), or as the host life ended.
host::HostEnd RunInteractive(const host::HostSetup& setup, host::FrontEnd frontEnd, std::ostream& out);

}  // namespace term

#endif  // TERM_INTERACTIVE_H_
