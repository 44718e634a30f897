#include "apps/kxhost/interactive_modes.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "apps/kxhost/messages.h"
#include "apps/kxhost/shell_word.h"
#include "host/demo.h"

#ifdef KX_HAVE_TERM
#include "term/interactive.h"
#endif

namespace kxhost {
namespace {

namespace fs = std::filesystem;

// The samples of the installed tree the binary is in (found from the
// binary, so a moved prefix still finds them), else the source tree's.
fs::path SamplesFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path installed = (exe.parent_path() / KX_SAMPLES_FROM_BIN).lexically_normal();
    if (fs::is_directory(installed, ec)) return installed;
  }
  return KX_SAMPLES_DIR;
}

}  // namespace

bool HaveTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

int RunInteractiveHost(const host::HostSetup& setup) {
#ifdef KX_HAVE_TERM
  return term::RunInteractive(setup, std::cout, Messages());
#else
  (void)setup;
  Messages() << "kxhost: this kxhost was built without the terminal front-end\n";
  return host::kFailureStatus;
#endif
}

int RunDemo(const host::HostSetup& options, const std::string& self) {
  if (options.statePath || !options.drives.empty()) {
    Messages() << "kxhost: demo makes its own folder and state; --state and --drive do not apply\n";
    return host::kFailureStatus;
  }
  std::error_code ec;
  util::Result<host::DemoFolder> made = host::MakeDemoFolder(SamplesFolder(), fs::current_path(ec));
  if (!made) {
    Messages() << "kxhost: demo: " << made.error() << "\n";
    return host::kFailureStatus;
  }
  const host::DemoFolder& folder = *made;
  const std::string where = folder.dir.filename().string() + "/";
  host::HostSetup setup = host::DemoSetup(folder);
  setup.hiRes = options.hiRes;
  setup.mouseDriver = options.mouseDriver;
  if (!HaveTerminal()) {
    std::cout << "kxhost demo: no terminal, so a scripted tour; the files are in " << where
              << " (drive A:), the state in " << where << folder.state.filename().string() << "\n";
    return host::RunDemoTour(folder, std::cout, Messages());
  }
  int status = RunInteractiveHost(setup);
  std::cout << "kxhost demo: the files are in " << where << "; again with: " << ShellWord(self)
            << " --drive A=" << where << " --state " << where << folder.state.filename().string()
            << "\n";
  return status;
}

}  // namespace kxhost
