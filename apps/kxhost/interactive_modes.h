#ifndef APPS_KXHOST_INTERACTIVE_MODES_H_
#define APPS_KXHOST_INTERACTIVE_MODES_H_

#include <string>

#include "host/front_end.h"
#include "host/host_runner.h"

namespace kxhost {

// No command: the interactive host in this terminal. With commands (a
// "run" without a script), those commands with this terminal's keys.
host::HostEnd RunInteractiveHost(const host::HostSetup& setup, const host::FrontEnd& frontEnd);

// Both standard input and standard output are terminals.
bool HaveTerminal();

// "demo": a fresh copy of the samples, then the interactive host on it;
// without a terminal the scripted tour. Of the options only --hires and
// --no-mouse-driver apply. `self` is kxhost as the user typed it (argv[0]),
// so the closing line's command runs as shown.
host::HostEnd RunDemo(const host::HostSetup& options, const std::string& self);

}  // namespace kxhost

#endif  // APPS_KXHOST_INTERACTIVE_MODES_H_
