#ifndef APPS_KXHOST_FAULT_OPTION_H_
#define APPS_KXHOST_FAULT_OPTION_H_

#include <string>
#include <string_view>

#include "host/host_runner.h"
#include "util/status.h"

namespace kxhost {

// The faults `--fault KIND=VALUE` injects, for tests (repeatable):
//   disk-full=BYTES         only BYTES more bytes fit on the disk: the machine's
//                           drives and the files kxhost writes itself but the state
//   fail-open=PATTERN:CODE  opening a file that matches PATTERN (a DOS path
//                           with wildcards) fails with DOS error CODE
//   vanish=PATTERN          the next open of a matching file finds it gone
//   state-disk-full=BYTES   saving the state file finds only BYTES of room
//   state-save=stop         the save stops kxhost (SIGSTOP) once its
//                           work file is written, for a test to signal
constexpr std::string_view kFaultUsage =
    "disk-full=BYTES, fail-open=PATTERN:CODE, vanish=PATTERN, state-disk-full=BYTES, "
    "state-save=stop";

// Adds one fault to `setup`, or says what is wrong with `option`.
util::Status AddFault(std::string_view option, host::HostSetup& setup);

}  // namespace kxhost

#endif  // APPS_KXHOST_FAULT_OPTION_H_
