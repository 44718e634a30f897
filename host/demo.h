#ifndef HOST_DEMO_H_
#define HOST_DEMO_H_

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "host/host_runner.h"
#include "util/status.h"

namespace host {

// What `kxhost demo` works on: a fresh copy of the bundled samples.
struct DemoFolder {
  std::filesystem::path dir;
  std::filesystem::path state;  // the host's state file in it
};

// Makes a new folder under `parent` (kx-demo, or kx-demo-2, kx-demo-3, ...
// when the name is taken: never into an existing folder), copies the
// files of `samples` into it and writes the host's state there: the
// defaults with a polynomial fit result preset.
util::Result<DemoFolder> MakeDemoFolder(const std::filesystem::path& samples, const std::filesystem::path& parent);

// The host set up on a demo folder: A: is the folder, the state is kept there.
HostSetup DemoSetup(const DemoFolder& folder);

// Without a terminal: FFT on the noisy sine, CALC from the fit, FITLEGEND
// and PRMCONV on the 5.3 DPM sample, one host life each on the demo's
// state, with one line on `out` about what each did; a step that fails
// ends the tour with its reason.
util::Status RunDemoTour(const DemoFolder& folder, std::ostream& out);

// The strongest line of a spectrum file as FFT writes it, leaving out the
// constant term and the upper half (a real signal mirrors it there): its
// index, or -1 when there is none.
int StrongestLine(const std::string& fftFile);

}  // namespace host

#endif  // HOST_DEMO_H_
