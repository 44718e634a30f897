#include "apps/kxhost/interactive_modes.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>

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

host::HostEnd RunInteractiveHost(const host::HostSetup& setup, const host::FrontEnd& frontEnd) {
#ifdef KX_HAVE_TERM
  return term::RunInteractive(setup, frontEnd, std::cout);
#else
  (void)setup;
  (void)frontEnd;
  return {host::kFailureStatus, util::Status::Error("this kxhost was built without the terminal front-end")};
#endif
}

host::HostEnd RunDemo(const host::HostSetup& options, const std::string& self) {
  if (options.statePath || !options.drives.empty()) {
    return {host::kFailureStatus,
            util::Status::Error("demo makes its own folder and state; --state and --drive do not apply")};
  }
  std::error_code ec;
  util::Result<host::DemoFolder> made = host::MakeDemoFolder(SamplesFolder(), fs::current_path(ec));
  if (!made) return {host::kFailureStatus, made.status().Context("demo")};
  const host::DemoFolder& folder = *made;
  const std::string where = folder.dir.filename().string() + "/";
  host::HostSetup setup = host::DemoSetup(folder);
  setup.hiRes = options.hiRes;
  setup.mouseDriver = options.mouseDriver;
  if (!HaveTerminal()) {
    std::cout << "kxhost demo: no terminal, so a scripted tour; the files are in " << where
              << " (drive A:), the state in " << where << folder.state.filename().string() << "\n";
    util::Status toured = host::RunDemoTour(folder, std::cout);
    if (!toured.ok()) return {host::kFailureStatus, toured};
    return {};
  }
  host::HostEnd end = RunInteractiveHost(setup, {});
  std::cout << "kxhost demo: the files are in " << where << "; again with: " << ShellWord(self)
            << " --drive A=" << where << " --state " << where << folder.state.filename().string() << "\n";
  return end;
}

}  // namespace kxhost
